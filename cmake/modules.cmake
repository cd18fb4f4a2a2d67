# One object library per source folder. Object libraries rather than archives, because an archive
# drops object files that nothing references, and self-registering tweak variables live in such files.
#
# In a folder's CMakeLists.txt:
#     korvan_module(DEPS kv_core kv_core_maths LIBS PkgConfig::SDL2)
# The target is kv_<path with underscores> (src/core/maths -> kv_core_maths). Every *.cpp of the folder
# belongs to it except main.cpp, which is a program's entry. HOT marks a folder whose code runs in every
# race step (the physics, the riders): its optimised builds go one level further (-O3), which changes
# no result, since the options forbid contraction and fast-math.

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

# The modules a program of the given kind links: "game" is everything but the launcher and its dialogs,
# "launcher" is layers 0 and 1 plus the launcher's own folder and the dialogs.
function(korvan_modules_for kind out_var)
    get_property(all GLOBAL PROPERTY KORVAN_MODULES)
    set(result "")
    foreach(target IN LISTS all)
        get_property(rel GLOBAL PROPERTY KORVAN_MODULE_DIR_${target})
        if(rel MATCHES "^(launcher|platform/dialogs)(/|$)")
            if(kind STREQUAL "launcher")
                list(APPEND result ${target})
            endif()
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
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/launcher/main.cpp)
        korvan_modules_for(launcher modules)
        add_executable(launcher ${CMAKE_SOURCE_DIR}/src/launcher/main.cpp)
        target_link_libraries(launcher PRIVATE korvan_options ${modules})
    endif()
endfunction()
