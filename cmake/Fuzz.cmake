# Fuzz targets (libFuzzer with address and undefined-behaviour sanitizers), built when FUZZ is on
# and the compiler is clang. add_fuzz_target(NAME SOURCE LIBRARIES...) makes fuzz_NAME; its seed
# corpus is the folder fuzz/corpus/NAME beside the source. scripts/fuzz.sh builds and runs them all.
option(FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
set_property(GLOBAL PROPERTY FUZZ_TARGETS "")

function(add_fuzz_target name source)
  if(NOT FUZZ)
    return()
  endif()
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  get_filename_component(dir ${source} DIRECTORY)
  if(NOT IS_ABSOLUTE ${dir})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endif()
  set_property(GLOBAL APPEND PROPERTY FUZZ_TARGETS "fuzz_${name}=${dir}/corpus/${name}")
endfunction()

# Writes the list of targets and their corpora for scripts/fuzz.sh.
function(write_fuzz_list)
  get_property(targets GLOBAL PROPERTY FUZZ_TARGETS)
  string(REPLACE ";" "\n" lines "${targets}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${lines}\n")
endfunction()
