# One object library per source folder. Object libraries rather than archives, because an archive
# drops object files that nothing references, and self-registering tweak variables live in such files.
#
# In a folder's CMakeLists.txt:
#     korvan_module(DEPS kv_core kv_core_maths LIBS PkgConfig::SDL2)
# The target is kv_<path with underscores> (src/core/maths -> kv_core_maths). Every *.cpp of the folder
# belongs to it except main.cpp, which is a program's entry. HOT marks a folder whose code runs in every
# race step (the physics, the riders): its optimised builds go one level further (-O3) and carry their
# intermediate code beside the machine code, so that the game's link optimises across those folders
# (inlining the maths and the small physics calls into the step). Neither changes a result, since the
# options forbid contraction and fast-math. Every other program links the ordinary machine code.

function(korvan_module)
    cmake_parse_arguments(M "HOT" "" "DEPS;LIBS" ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name "${rel}")
    set(target kv_${name})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${target} OBJECT ${sources})
        target_link_libraries(${target} PUBLIC korvan_options ${M_DEPS} ${M_LIBS})
        if(M_HOT)
            target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O3>)
            if(KORVAN_SANITIZE STREQUAL "")
                target_compile_options(${target} PRIVATE
                    $<$<CONFIG:RelWithDebInfo,Release>:-flto -ffat-lto-objects>)
            endif()
        endif()
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE korvan_options ${M_DEPS} ${M_LIBS})
    endif()
    set_property(GLOBAL APPEND PROPERTY KORVAN_MODULES ${target})
    set_property(GLOBAL PROPERTY KORVAN_MODULE_DIR_${target} ${rel})
endfunction()

function(korvan_add_all_modules root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list_file IN LISTS lists)
        get_filename_component(dir ${list_file} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()

# The modules a program of the given kind links: "game" is everything but the launcher, its dialogs and the
# matchmaking server, "launcher" is layers 0 and 1 plus the launcher's own folder, "matchmaker" layers 0
# and 1, the network library and the server's own folder.
function(korvan_modules_for kind out_var)
    get_property(all GLOBAL PROPERTY KORVAN_MODULES)
    set(result "")
    foreach(target IN LISTS all)
        get_property(rel GLOBAL PROPERTY KORVAN_MODULE_DIR_${target})
        if(rel MATCHES "^(launcher|platform/dialogs)(/|$)")
            if(kind STREQUAL "launcher")
                list(APPEND result ${target})
            endif()
        elseif(rel MATCHES "^matchmaker")
            if(kind STREQUAL "matchmaker")
                list(APPEND result ${target})
            endif()
        elseif(kind STREQUAL "matchmaker" AND rel MATCHES "^(platform|core|storage|tweak|scripting|net/lib)(/|$)")
            list(APPEND result ${target})
        elseif(kind STREQUAL "game")
            list(APPEND result ${target})
        elseif(rel MATCHES "^(platform|core|storage|tweak|scripting)(/|$)")
            list(APPEND result ${target})
        endif()
    endforeach()
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(korvan_define_programs)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/pc/main.cpp)
        korvan_modules_for(game modules)
        add_executable(korvan ${CMAKE_SOURCE_DIR}/src/pc/main.cpp)
        target_link_libraries(korvan PRIVATE korvan_options ${modules})
        # The link optimisation of the hot folders, in three parts side by side. With the deeper inlining
        # GCC 12 reports two impossible sizes (a negative count that the checks before it rule out, and
        # one inside std::string): those warnings stay off here.
        if(KORVAN_SANITIZE STREQUAL "")
            get_target_property(link_options korvan LINK_OPTIONS)
            if(link_options)
                list(REMOVE_ITEM link_options ${KORVAN_PLAIN_LINK})
                set_target_properties(korvan PROPERTIES LINK_OPTIONS "${link_options}")
            endif()
            target_link_options(korvan PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-flto=3 -O3
                -Wno-alloc-size-larger-than -Wno-stringop-overflow>)
        endif()
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/matchmaker/main.cpp)
        korvan_modules_for(matchmaker modules)
        add_executable(korvan-matchmaker ${CMAKE_SOURCE_DIR}/src/matchmaker/main.cpp)
        target_link_libraries(korvan-matchmaker PRIVATE korvan_options ${modules})
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/launcher/main.cpp)
        korvan_modules_for(launcher modules)
        add_executable(launcher ${CMAKE_SOURCE_DIR}/src/launcher/main.cpp)
        target_link_libraries(launcher PRIVATE korvan_options ${modules})
    endif()
endfunction()
