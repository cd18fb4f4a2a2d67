-- The teams of both classes. Colours are carried by each team's liveries.
teams = {
    amberline = { name = "Amberline Works", logo = "logo_amberline", umbrella_girl = 0, crew_outfit = 0 }, -- amber and charcoal
    brightwater = { name = "Brightwater Moto", logo = "logo_brightwater", umbrella_girl = 1, crew_outfit = 1 }, -- sea green and white
    corvane = { name = "Corvane Racing", logo = "logo_corvane", umbrella_girl = 2, crew_outfit = 2 }, -- crimson and gold
    duskfire = { name = "Duskfire Speed", logo = "logo_duskfire", umbrella_girl = 3, crew_outfit = 3 }, -- orange and black
    halvard = { name = "Halvard Engineering", logo = "logo_halvard", umbrella_girl = 4, crew_outfit = 4 }, -- silver and navy
    zephyr = { name = "Zephyr Racing", logo = "logo_zephyr", umbrella_girl = 5, crew_outfit = 5 }, -- sky blue and yellow
}
