-- The computer riders of each class, in the order they fill a grid.
ailist = {
    kv = {
        "rider_01", "rider_02", "rider_03", "rider_04", "rider_08", "rider_09",
        "rider_10", "rider_11", "rider_15", "rider_16", "rider_17", "rider_18",
        "rider_22", "rider_23", "rider_24", "rider_25", "rider_29", "rider_30",
        "rider_31", "rider_32", "rider_36", "rider_37", "rider_38", "rider_39",
    },
    extreme = {
        "rider_05", "rider_06", "rider_07", "rider_12", "rider_13", "rider_14",
        "rider_19", "rider_20", "rider_21", "rider_26", "rider_27", "rider_28",
        "rider_33", "rider_34", "rider_35", "rider_40", "rider_41", "rider_42",
    },
}
