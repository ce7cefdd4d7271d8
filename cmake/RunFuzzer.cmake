# Runs one libFuzzer target for the fuzz build's ctest:
#   cmake -DFUZZER=bin -DWORK=dir -DSEEDS=a|b -DDICT=file -DSECONDS=n -P RunFuzzer.cmake
# The working corpus starts afresh from the seeds on every run (new inputs
# are written there, never into the seed folders), so every run has the same
# start and the time it is given. Crashes are written beside the corpus.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" seeds "${SEEDS}")
set(copied 0)
foreach(seed IN LISTS seeds)
    if(IS_DIRECTORY "${seed}")
        file(GLOB_RECURSE files LIST_DIRECTORIES false "${seed}/*")
        set(base "${seed}")
    elseif(EXISTS "${seed}")
        set(files "${seed}")
        get_filename_component(base "${seed}" DIRECTORY)
    else()
        message(FATAL_ERROR "seed ${seed} does not exist")
    endif()
    if(NOT files)
        message(FATAL_ERROR "no seeds in ${seed}")
    endif()
    get_filename_component(folder "${base}" NAME)
    foreach(file IN LISTS files)
        # Seeds of several folders share one corpus: name each by its path.
        file(RELATIVE_PATH relative "${base}" "${file}")
        string(MAKE_C_IDENTIFIER "${folder}/${relative}" flat)
        file(COPY_FILE "${file}" "${WORK}/${flat}")
        math(EXPR copied "${copied} + 1")
    endforeach()
endforeach()
message(STATUS "${copied} seeds")

set(args "${WORK}" -max_total_time=${SECONDS} -rss_limit_mb=2048 -print_final_stats=1
    "-artifact_prefix=${WORK}-")
if(DICT)
    list(APPEND args "-dict=${DICT}")
endif()
if("$ENV{QUILLFEN_FUZZ_COVERAGE}")
    list(APPEND args -print_coverage=1)
endif()
execute_process(COMMAND "${FUZZER}" ${args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); its input is saved as ${WORK}-*")
endif()
