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

# quillfen_fuzz(<name> SOURCES ... [SECONDS n])
# A fuzz target defining LLVMFuzzerTestOneInput. In the fuzz build it is a
# libFuzzer binary run for SECONDS; in every other build (except TSan) it is
# linked with a driver that feeds it a bounded stream of random inputs, so the
# normal and ASan runs exercise it too.
function(quillfen_fuzz name)
    cmake_parse_arguments(F "" "SECONDS" "SOURCES" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 60)
    endif()
    if(QUILLFEN_SANITIZER STREQUAL "thread")
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE quillfen_engine)
    set(env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(QUILLFEN_SANITIZER STREQUAL "fuzz")
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_test(NAME ${name} COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048
            -print_final_stats=1)
        math(EXPR timeout "${F_SECONDS} + 120")
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/RandomFuzzDriver.cpp)
        add_test(NAME ${name} COMMAND ${name} 20000)
        set(timeout 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout} LABELS fuzz)
endfunction()
