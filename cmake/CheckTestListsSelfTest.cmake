# Runs CheckTestLists.cmake on a small tree and checks what it reports: a listed test file passes;
# one that is not listed, named only in a comment or only inside a longer name, or whose name
# ends the other way fails; a file inside a build tree is ignored.
#   cmake -DCHECK=<CheckTestLists.cmake> -P CheckTestListsSelfTest.cmake
cmake_policy(VERSION 3.22)
set(scratch "$ENV{TMPDIR}")
if(NOT scratch)
  set(scratch /tmp)
endif()
string(RANDOM LENGTH 12 suffix)
set(root "${scratch}/test-lists-${suffix}")

file(WRITE "${root}/CMakeLists.txt" "add_subdirectory(sub)\n")
file(WRITE "${root}/sub/CMakeLists.txt"
     "add_executable(t Listed_test.cpp\n  MyLonger_test.cpp) # Commented_test.cpp\n# Unlisted_test.cpp\n")
foreach(name Listed_test Unlisted_test Commented_test Longer_test WrongTest)
  file(WRITE "${root}/sub/${name}.cpp" "")
endforeach()
file(WRITE "${root}/build/CMakeCache.txt" "")
file(WRITE "${root}/build/Stray_test.cpp" "")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE "${root}")

set(faults)
if(status EQUAL 0)
  list(APPEND faults "the check passed")
endif()
foreach(reported sub/Unlisted_test.cpp sub/Commented_test.cpp sub/Longer_test.cpp sub/WrongTest.cpp)
  string(FIND "${out}" "${reported}" at)
  if(at EQUAL -1)
    list(APPEND faults "${reported} not reported")
  endif()
endforeach()
foreach(passed Listed_test.cpp Stray_test.cpp)
  string(FIND "${out}" "${passed}" at)
  if(NOT at EQUAL -1)
    list(APPEND faults "${passed} reported")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "CheckTestLists: ${faults}\nIts output:\n${out}")
endif()
