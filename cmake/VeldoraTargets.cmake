# veldora_add_library(NAME SOURCES ... [QT ...] [DEPS ...])
#   One static library per src/ folder, named veldora_<NAME>.
function(veldora_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;QT;DEPS" ${ARGN})
  add_library(veldora_${name} STATIC ${A_SOURCES})
  target_include_directories(veldora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldora_${name} PUBLIC veldora_options ${A_DEPS})
  foreach(q IN LISTS A_QT)
    target_link_libraries(veldora_${name} PUBLIC Qt6::${q})
  endforeach()
endfunction()

# veldora_add_test(NAME SOURCES ... [LIBS ...] [ENV ...])
#   One QTest executable registered with CTest, with its environment pinned: offscreen
#   widgets, Russian locale, no dependence on the machine's home folder.
function(veldora_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE veldora_options Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VELDORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELDORA_PROGRAM_DIR="${VELDORA_PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LANG=ru_RU.UTF-8;LC_ALL=;QT_LOGGING_RULES=qt.qpa.*=false;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;${A_ENV}")
endfunction()
