# Helpers shared by every subsystem's CMakeLists.txt.

# Warnings are on for every build; CI (.ci/run) also makes them errors. They are
# not errors by default, so that a newer or older compiler's new warning does
# not stop a user or packager from building.
option(ZADKIT_WERROR "Treat compiler warnings as errors" OFF)
set(ZADKIT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# GCC 12's optimizer reports overlapping copies in `"text" + std::string(...)`
# that cannot happen (GCC bugs 105329 and 105651); every Release build would
# show them, so that one check is off for GCC before 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZADKIT_WARNINGS -Wno-restrict)
endif()
if(ZADKIT_WERROR)
  list(APPEND ZADKIT_WARNINGS -Werror)
endif()

# `cmake --install` copies the toolkit folder to <prefix>/lib/zadkit: programs,
# Data/ and the text files beside them, as in the build's toolkit folder. Never
# to bin/: a program named test there would shadow the shell's test.
set(ZADKIT_INSTALL_DIR "lib/zadkit")

if(ZADKIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZADKIT_FUZZ)
  # Coverage instrumentation everywhere; only the fuzzer executables link the
  # libFuzzer driver (zadkit_add_fuzzer). Use together with ZADKIT_SANITIZE.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Console programs that batch files start once per line, hundreds at a time
# (test, stamphead, and batchrun under them): the C++ runtime linked in saves
# the dynamic loader most of its start-up work. Not in sanitizer builds,
# whose runtime wants the shared one.
function(zadkit_link_runtime_statically)
  if(NOT WIN32 AND NOT ZADKIT_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(target IN LISTS ARGN)
      target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endforeach()
  endif()
endfunction()

function(zadkit_warnings target)
  target_compile_options(${target} PRIVATE ${ZADKIT_WARNINGS})
endfunction()

# A core library of one subsystem: zadkit_add_library(NAME SOURCES ... LIBS ...)
function(zadkit_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  zadkit_warnings(${name})
endfunction()

# A program of the toolkit, placed in the toolkit folder:
# zadkit_add_program(NAME SOURCES ... LIBS ... [OUTPUT_NAME name] [SUBDIR dir])
function(zadkit_add_program name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;SUBDIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(dir "${ZADKIT_BIN_DIR}")
  set(install_dir "${ZADKIT_INSTALL_DIR}")
  if(ARG_SUBDIR)
    set(dir "${ZADKIT_BIN_DIR}/${ARG_SUBDIR}")
    set(install_dir "${ZADKIT_INSTALL_DIR}/${ARG_SUBDIR}")
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dir}")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
  endif()
  zadkit_warnings(${name})
  install(TARGETS ${name} RUNTIME DESTINATION "${install_dir}")
endfunction()

# Data and text files that programs read beside themselves, copied into the
# toolkit folder (keeping their names) and installed with the programs:
# zadkit_add_toolkit_files(FILES ... [SUBDIR dir])
# Relative FILES are taken from the calling folder.
function(zadkit_add_toolkit_files)
  cmake_parse_arguments(ARG "" "SUBDIR" "FILES" ${ARGN})
  set(dir "${ZADKIT_BIN_DIR}")
  set(install_dir "${ZADKIT_INSTALL_DIR}")
  if(ARG_SUBDIR)
    set(dir "${ZADKIT_BIN_DIR}/${ARG_SUBDIR}")
    set(install_dir "${ZADKIT_INSTALL_DIR}/${ARG_SUBDIR}")
  endif()
  foreach(file IN LISTS ARG_FILES)
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endif()
    get_filename_component(file_name "${file}" NAME)
    configure_file("${file}" "${dir}/${file_name}" COPYONLY)
    install(FILES "${file}" DESTINATION "${install_dir}")
  endforeach()
endfunction()

# A GoogleTest executable whose cases each show in CTest:
# zadkit_add_gtest(NAME SOURCES ... LIBS ... [QT])
# Tests find the toolkit programs through ZADKIT_BIN_DIR and their source
# folder through ZADKIT_SOURCE_DIR. QT tests run on the offscreen platform
# and bring their own main (zadkit_qt_test_main).
function(zadkit_add_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zadkit_qt_test_main zadkit_testing GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zadkit_testing GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    ZADKIT_BIN_DIR="${ZADKIT_BIN_DIR}"
    ZADKIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZADKIT_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  zadkit_warnings(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One environment variable only: CMake's discovery script passes a list
    # of them on as separate words, and the properties after them are lost.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# A libFuzzer target, built only with ZADKIT_FUZZ=ON (clang):
# zadkit_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir-or-files...)
# .ci/run reads fuzzers.txt in the build folder and runs each one.
function(zadkit_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT ZADKIT_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  zadkit_warnings(${name})
  set(seeds "")
  foreach(item IN LISTS ARG_CORPUS)
    if(NOT IS_ABSOLUTE "${item}")
      set(item "${CMAKE_CURRENT_SOURCE_DIR}/${item}")
    endif()
    list(APPEND seeds "${item}")
  endforeach()
  list(JOIN seeds " " seed_text)
  set_property(GLOBAL APPEND PROPERTY ZADKIT_FUZZERS "${name} ${seed_text}")
endfunction()

function(zadkit_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY ZADKIT_FUZZERS)
  list(JOIN fuzzers "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/fuzzers.txt" "${text}\n")
endfunction()
