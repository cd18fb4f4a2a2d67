-- The tables of a season: its field, the riders' form, the simulated sessions, the credit rates, the
-- street prize and the unlocks. docs/race-rules.md tells how they are used; money rates stay in the
-- career settings.
season = {
    -- Riders of the field beside the player, in ailist order.
    field = { career_kv = 19, career_ex = 15, championship = 18 },
    -- A rider's form is drawn once a season, evenly from -form_spread to +form_spread rating points.
    form_spread = 60,
    -- Simulated qualifying: the base lap of the rider of rank r is the reference lap x (1 + step x r).
    qualifying_step = 0.0025,
    -- Simulated race: rank plus an even draw of 0..race_shuffle orders the finish; each rider finishes
    -- gap_min..gap_max seconds behind the one ahead.
    race_shuffle = 3.0,
    gap_min = 0.3,
    gap_max = 2.0,
    -- Experience credits.
    credits_base = 20,
    credits_per_medal_step = 2,
    credits_per_rain_race = 4,
    -- Credits of a race ridden, by finishing place from the winner.
    grades = { 10, 8, 6, 5, 4, 3, 2, 2, 1, 1 },
    -- The street season's prize by final place (from the winner) and level 0..3.
    street_prize = {
        { 10000, 20000, 30000, 50000 },
        { 6000, 12000, 18000, 26000 },
        { 4000, 8000, 12000, 18000 },
        { 3500, 7000, 11000, 17000 },
        { 3000, 6000, 10000, 16000 },
        { 2500, 5000, 9000, 15000 },
        { 2000, 4000, 8000, 14000 },
        { 1500, 3000, 7000, 13000 },
        { 1000, 2000, 6000, 12000 },
        { 500, 1000, 5000, 11000 },
    },
    -- A season finished at one of these levels in the first podium_places opens unlock_level.
    podium_places = 3,
    unlock_from_levels = { 1, 2 },
    unlock_level = 2,
    -- Without a measured reference lap a track's lap is its length ridden at this average, km/h.
    reference_speed_kmh = 150,
}
