# Helpers shared by every folder: one warning set, optional sanitizers, the
# libraries made of every .cpp below their folders, and the test programs.

function(zorbel_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(ZORBEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Debug information is written compressed: every test program, tool and fuzz
# target links the whole game, and uncompressed the sanitizer build alone takes
# about ten gigabytes. Outside the sanitizer builds it also stays beside each
# object (.dwo, read by debuggers from the build folder), and the programs
# carry only the line tables: copying it into each one took most of a
# rebuild's time. The sanitizers' own symbolizer cannot read .dwo files and
# would print no file and line, so their builds keep it in the programs.
# Links are few at a time, each one needs much memory.
add_compile_options(-gz)
add_link_options(-gz)
if(NOT ZORBEL_SANITIZE AND NOT ZORBEL_FUZZ)
  add_compile_options(-gsplit-dwarf)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zorbel_link=4)
set(CMAKE_JOB_POOL_LINK zorbel_link)

# lld links the game's programs several times faster than the default linker.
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

# zorbel_folder_library(NAME DIR [DEPS...]): a static library of every .cpp in DIR
# (recursively). Headers are included from the repository root: "core/Packet.h".
function(zorbel_folder_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  zorbel_compile_options(${name})
  target_link_libraries(${name} PUBLIC ${ARGN})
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
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZORBEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZORBEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
