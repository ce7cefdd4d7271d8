# The exit status of a test program in which a test skipped
# (tests/support/TestMain.cpp): ctest reports the entry as not run.
set(QUILLFEN_SKIP_EXIT_CODE 77)

# quillfen_test(<name> SOURCES ... [GL] [SERIAL] [TSAN] [TIMEOUT s] [LABELS ...] [LIBS ...])
# One CTest entry per test executable. Every test runs with SDL's dummy audio
# driver; GL tests (they need the X display that test.sh provides) run with
# LeakSanitizer off, since Mesa keeps allocations of its own. TSAN marks the
# tests that the ThreadSanitizer build runs (it builds no others). A program
# whose tests skipped counts as not run, never as passed; with
# QUILLFEN_NO_SKIPS=1 (test.sh) it fails.
function(quillfen_test name)
    cmake_parse_arguments(T "GL;SERIAL;TSAN" "TIMEOUT" "SOURCES;LABELS;LIBS" ${ARGN})
    if(QUILLFEN_SANITIZER STREQUAL "fuzz")
        return()
    endif()
    if(QUILLFEN_SANITIZER STREQUAL "thread" AND NOT T_TSAN)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE quillfen_test_support quillfen_engine
        GTest::gtest GTest::gmock quillfen_test_main ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set(env "SDL_AUDIODRIVER=dummy" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(T_GL)
        list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
        list(APPEND T_LABELS gl)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
        SKIP_RETURN_CODE ${QUILLFEN_SKIP_EXIT_CODE})
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
    if(T_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

# quillfen_fuzz(<name> SOURCES ... [SECONDS n] [RUNS n] [DICT file] [SEEDS dir...]
#               [GAME_SEEDS path...] [LIBS ...])
# A fuzz target defining LLVMFuzzerTestOneInput. SEEDS are folders of
# committed seeds (relative to the calling folder), GAME_SEEDS files or
# folders of the game's own content (relative to the repository root) used
# as seeds where they stand; DICT is a libFuzzer dictionary. In the fuzz
# build it is a libFuzzer binary run for SECONDS from a fresh copy of the
# seeds (cmake/RunFuzzer.cmake; QUILLFEN_FUZZ_COVERAGE=1 in the environment
# adds libFuzzer's coverage report). In every other build (except TSan) it
# is linked with a driver that feeds it the seeds and RUNS mutations of them
# from a fixed seed (RUNS random inputs when it has no seeds), so the normal
# and ASan runs reach the parsers too.
function(quillfen_fuzz name)
    cmake_parse_arguments(F "" "SECONDS;RUNS;DICT" "SOURCES;SEEDS;GAME_SEEDS;LIBS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 60)
    endif()
    if(NOT F_RUNS)
        set(F_RUNS 20000)
    endif()
    if(QUILLFEN_SANITIZER STREQUAL "thread")
        return()
    endif()
    set(seeds "")
    foreach(dir ${F_SEEDS})
        list(APPEND seeds ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endforeach()
    foreach(path ${F_GAME_SEEDS})
        list(APPEND seeds ${PROJECT_SOURCE_DIR}/${path})
    endforeach()
    set(dict "")
    if(F_DICT)
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${F_DICT})
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE quillfen_engine ${F_LIBS})
    set(env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(QUILLFEN_SANITIZER STREQUAL "fuzz")
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # Lists travel to the script joined with '|'.
        string(REPLACE ";" "|" seed_arg "${seeds}")
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
            -DFUZZER=$<TARGET_FILE:${name}> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus
            "-DSEEDS=${seed_arg}" -DDICT=${dict} -DSECONDS=${F_SECONDS}
            -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
        math(EXPR timeout "${F_SECONDS} + 120")
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/RandomFuzzDriver.cpp)
        set(driver_args ${F_RUNS})
        if(dict)
            list(APPEND driver_args -dict=${dict})
        endif()
        add_test(NAME ${name} COMMAND ${name} ${driver_args} ${seeds})
        set(timeout 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout} LABELS fuzz)
endfunction()
