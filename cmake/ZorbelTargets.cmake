# Helpers shared by every folder: one warning set, optional sanitizers, the
# libraries made of every .cpp below their folders, and the test programs.

function(zorbel_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(ZORBEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Debug information is written compressed, as every test program, tool and
# fuzz target links the whole game. Outside the sanitizer builds it stays
# beside each object (.dwo, read by debuggers from the build folder), and the
# programs carry only the line tables, so that a link does not copy it again
# into each of them. The sanitizers' own symbolizer cannot read .dwo files and
# would print no file and line, so their builds keep it in the programs.
# Links are few at a time, each one needs much memory.
add_compile_options(-gz)
add_link_options(-gz)
if(NOT ZORBEL_SANITIZE AND NOT ZORBEL_FUZZ)
  add_compile_options(-gsplit-dwarf)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zorbel_link=4)
set(CMAKE_JOB_POOL_LINK zorbel_link)

# The programs that do not ship link the game as one shared library
# (zorbel_shared_library below), so that a change to the game relinks that
# library once rather than every test program, tool and fuzz replayer, and a
# program is linked again only when its own objects change. Every object is
# therefore position independent, the same way in every target, as the
# precompiled headers require; told that no other library replaces their
# functions, the compiler still inlines and calls them directly, so the
# shipped program, which links the same objects, is built as before.
if(NOT ZORBEL_FUZZ)
  add_compile_options(-fPIC -fno-semantic-interposition)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()

# The game's objects take at most three quarters of the machine's cores.
# Ninja starts ready steps in the order the build lists them, and lists the
# game's first: the rest of the cores let the test programs' largest files,
# which take longest, start beside them.
cmake_host_system_information(RESULT zorbel_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR zorbel_game_jobs "(${zorbel_cores} * 3 + 3) / 4")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zorbel_game_compile=${zorbel_game_jobs})

# lld links the game's programs faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZORBEL_HAVE_LLD)
if(ZORBEL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(ZORBEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing instruments every object of the game, not only the targets, so that
# libFuzzer sees coverage of the decoders it drives; the targets add the
# fuzzer's own main (fuzz/CMakeLists.txt). clang 14 cannot emit the function
# check's prologue data for split coroutines ("Cannot represent a difference
# across sections"), so that one check is left out.
if(ZORBEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The optimised build keeps line tables and function names only (-g1):
# backtraces, profiles, the sanitizers' reports and breakpoints by file and
# line, without the variables and types that cost compile time (at -O2 most
# locals read "optimized out" anyway). The debug-asan build keeps everything,
# for stepping through.
if(NOT ZORBEL_SANITIZE AND NOT ZORBEL_FUZZ)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# zorbel_test_code_options(TARGET): test code builds at -O1 in the optimised
# builds: it drives the game's objects, which keep -O2, and its own speed does
# not count, while -O2 would lengthen each test file's compile.
# The benchmarks build as the game does.
function(zorbel_test_code_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
endfunction()

# Precompiled headers: nearly all that a file of the game parses is the same
# standard library and glm headers, so two headers are compiled once and every
# target reuses them: one for the game and the programs, one for the test
# programs that adds GoogleTest. Only system headers go in, never the
# project's own, so touching a header of ours rebuilds no precompiled header. The battle rules (their own
# floating-point flags) and the known-answer programs build without one. A
# header that leans on them for an include it forgot still fails: the header
# check below compiles each header alone, without them.
set(ZORBEL_PCH_HEADERS
    <algorithm> <any> <array> <atomic> <cassert> <chrono> <cmath> <condition_variable> <coroutine> <cstddef>
    <cstdint> <cstdio> <cstring> <deque> <filesystem> <functional> <future> <iomanip> <iterator> <limits>
    <locale> <map> <memory> <mutex> <numeric> <optional> <random> <set> <span> <sstream> <stdexcept> <string>
    <string_view> <system_error> <thread> <tuple> <typeindex> <unordered_map> <utility> <variant> <vector>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>
    <nlohmann/json_fwd.hpp>)
set(ZORBEL_TEST_PCH_HEADERS ${ZORBEL_PCH_HEADERS} <iostream> <gtest/gtest.h>)

# zorbel_pch_library(NAME HEADERS DEPS...): an object library that holds only a
# precompiled header, compiled with the flags of the targets that reuse it.
function(zorbel_pch_library name headers)
  set(source "${PROJECT_BINARY_DIR}/pch/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header's own target compiles nothing else.\n")
  add_library(${name} OBJECT "${source}")
  zorbel_compile_options(${name})
  if(headers STREQUAL "ZORBEL_TEST_PCH_HEADERS")
    zorbel_test_code_options(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${${headers}})
endfunction()

# zorbel_use_pch(TARGET [TEST]): TARGET reuses the game's precompiled header,
# or with TEST the test programs' one.
function(zorbel_use_pch target)
  if(NOT ZORBEL_PCH)
    return()
  endif()
  # GCC before 13 keeps no diagnostic pragma in a precompiled header, so the
  # standard library's own silencing of its string copies' false bounds
  # warnings is lost, and each string move would warn.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  if(ARGN STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM zorbel_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM zorbel_pch)
  endif()
endfunction()

# zorbel_folder_library(NAME DIR [DEPS...]): a static library of every .cpp in DIR
# (recursively). Headers are included from the repository root: "content/Packet.h".
function(zorbel_folder_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  zorbel_compile_options(${name})
  zorbel_use_pch(${name})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# zorbel_shared_library(NAME LIBRARY...): one shared library of the objects of
# the project's LIBRARIES, linked to the outside libraries they link. A program
# takes either it or those LIBRARIES, never both: it would hold two copies of
# their globals (services, registries).
function(zorbel_shared_library name)
  set(objects)
  set(outside)
  foreach(library ${ARGN})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND outside ${links})
    endif()
  endforeach()
  list(REMOVE_ITEM outside ${ARGN})
  list(REMOVE_DUPLICATES outside)
  add_library(${name} SHARED ${objects})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${outside})
endfunction()

# zorbel_game_library(NAME FOLDER...): one object library of every .cpp in the
# game's folders but the battle rules (a library of their own, for their
# floating-point flags). The folders call each other freely (the hub drives
# every screen, the screens call the hub) and scenes name components that no
# code references, so every program takes all of their objects; which folder
# may include which is checked by tests/layers.
function(zorbel_game_library name)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/battle/rules/")
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  zorbel_compile_options(${name})
  zorbel_use_pch(${name})
  set_property(TARGET ${name} PROPERTY JOB_POOL_COMPILE zorbel_game_compile)
endfunction()

# zorbel_test_folder(NAME DIR DEPS...): one GoogleTest executable of every .cpp
# in DIR, linked to DEPS (the game's objects and its test support, or the
# engine and its own).
function(zorbel_test_folder name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  zorbel_compile_options(${name})
  zorbel_test_code_options(${name})
  zorbel_use_pch(${name} TEST)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZORBEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZORBEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # Listed when CTest starts rather than after each link, which a rebuild then waits for.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# zorbel_header_check(NAME FOLDERS folder... DEPS deps...): every header below
# the folders compiled alone, without a precompiled header, so that a header
# that forgets an include fails the build even where the precompiled one would
# have supplied it. No optimisation and no debug information: only the
# parsing counts.
function(zorbel_header_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;DEPS")
  set(sources)
  foreach(folder ${arg_FOLDERS})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    foreach(header ${headers})
      string(REGEX REPLACE "\\.h$" ".cpp" source "${PROJECT_BINARY_DIR}/header_check/${header}")
      file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
      list(APPEND sources "${source}")
    endforeach()
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  zorbel_compile_options(${name})
  target_compile_options(${name} PRIVATE -O0 -g0)
  target_compile_definitions(${name} PRIVATE ZORBEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZORBEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${arg_DEPS})
endfunction()
