# Read by ctest after every program's tests are found. Without timings from an earlier run ctest starts the
# tests in the order they were found, so a race of three minutes can start last and hold up the whole run
# while the other cores wait. The long tests are given their usual length in seconds (release build) as a
# cost, and ctest starts the costliest first. Once a run has left its own timings in Testing/Temporary,
# ctest takes those instead.
#
# The network races ride in real time: three copies of the game together keep less than one core busy, so
# each takes one of ctest's slots like any other test.
#
# Each entry: seconds, then the pattern of the test names.
set(korvan_test_costs
    "180 ^NetworkRaceTest\\."
    "180 ^TwoAndFour/SplitScreenWindowTest\\."
    "150 ^DatagenBuild\\."
    "70 ^CareerRaceTest\\."
    "30 ^(WayBackAlertsTest|ReplayListReturnTest|TimeTrialBoardTest)\\."
    "15 ^(TrackArtModels|TrackArtRender)\\.")

get_cmake_property(korvan_lists VARIABLES)
list(FILTER korvan_lists INCLUDE REGEX "^test_.*_TESTS$")
foreach(korvan_list IN LISTS korvan_lists)
    foreach(korvan_test IN LISTS ${korvan_list})
        # Parameterised tests carry their parameter after the name, as a comment that is part of the test's
        # name: the patterns match the name without it.
        string(REGEX REPLACE "  # .*$" "" korvan_name "${korvan_test}")
        foreach(korvan_entry IN LISTS korvan_test_costs)
            string(REGEX MATCH "^([0-9]+) (.*)$" korvan_parts "${korvan_entry}")
            set(korvan_seconds ${CMAKE_MATCH_1})
            if(korvan_name MATCHES "${CMAKE_MATCH_2}")
                set_tests_properties("${korvan_test}" PROPERTIES COST ${korvan_seconds})
                break()
            endif()
        endforeach()
    endforeach()
endforeach()
