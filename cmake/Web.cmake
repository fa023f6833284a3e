# The web page (scripts/web.sh): the title and the quiz as programs the page loads, each with its
# data files preloaded into its own file system, and the page's own files beside them, all in
# one folder of static files.
set(WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the web page's files are written")

function(web_program target export_name)
  set(preload)
  set(data_files)
  foreach(file ${ARGN})
    list(APPEND preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/${file}@/${file}")
    list(APPEND data_files ${PROJECT_SOURCE_DIR}/data/${file})
  endforeach()
  target_link_options(${target} PRIVATE ${WEB_LINK_OPTIONS} -sEXPORT_NAME=${export_name} ${preload})
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_OUTPUT_DIR})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
endfunction()

web_program(title createTitle TERRAPIN.PIC)
web_program(quiz createQuiz POINTER CITY names.pic quiz.pic)

set(page_files index.html geoquiz.js)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/console/web/page/${file} ${WEB_OUTPUT_DIR}/${file}
                     DEPENDS ${PROJECT_SOURCE_DIR}/console/web/page/${file})
  list(APPEND page_outputs ${WEB_OUTPUT_DIR}/${file})
endforeach()
add_custom_target(webpage ALL DEPENDS ${page_outputs})
