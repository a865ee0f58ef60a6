# Every src/ folder builds a core library and, where it has windows, a window library:
#
#   veldora_add_library(NAME SOURCES ... [QT ...] [DEPS ...])
#     veldora_<NAME>: Qt Core, Gui and Sql only. A source of it that includes a header of
#     Qt Widgets or Qt PrintSupport does not compile.
#   veldora_add_window_library(NAME SOURCES ... [DEPS ...])
#     veldora_<NAME>_ui: the windows of the folder over its core library, with Widgets. Qt
#     PrintSupport is the print module's alone (src/print), loaded when printing is first asked
#     for.

# Shadows of the window headers: a folder that a core library searches first, holding one file
# for every header of Qt Widgets and Qt PrintSupport, each an #error.
set(VELDORA_CORE_GUARD ${CMAKE_BINARY_DIR}/core-guard)
if(NOT EXISTS ${VELDORA_CORE_GUARD}/stamp)
  foreach(module Widgets PrintSupport)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      get_filename_component(leaf ${dir} NAME)
      if(leaf STREQUAL "Qt${module}")
        file(GLOB headers RELATIVE ${dir} ${dir}/*)
        foreach(header IN LISTS headers)
          if(NOT IS_DIRECTORY ${dir}/${header})
            file(WRITE ${VELDORA_CORE_GUARD}/Qt${module}/${header}
                 "#error \"a core library includes a window header (Qt${module}/${header}); move the file to the folder's window library\"\n")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
  file(WRITE ${VELDORA_CORE_GUARD}/stamp "")
endif()

function(veldora_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;QT;DEPS" ${ARGN})
  foreach(q IN LISTS A_QT)
    if(NOT q MATCHES "^(Core|Gui|Sql)$")
      message(FATAL_ERROR "veldora_${name}: a core library links Qt Core, Gui and Sql only, not ${q}")
    endif()
  endforeach()
  add_library(veldora_${name} STATIC ${A_SOURCES})
  target_include_directories(veldora_${name} BEFORE PRIVATE ${VELDORA_CORE_GUARD})
  target_include_directories(veldora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldora_${name} PUBLIC veldora_options ${A_DEPS})
  foreach(q IN LISTS A_QT)
    target_link_libraries(veldora_${name} PUBLIC Qt6::${q})
  endforeach()
endfunction()

function(veldora_add_window_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(veldora_${name}_ui STATIC ${A_SOURCES})
  target_include_directories(veldora_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(veldora_${name}_ui PUBLIC veldora_options veldora_${name} ${A_DEPS} Qt6::Widgets)
endfunction()

# veldora_windows_resource(TARGET DESCRIPTION)
#   The icon and version information of a Windows executable. Configured rather than given
#   as -D definitions, which windres does not take inside strings.
function(veldora_windows_resource target description)
  set(VELDORA_ICO ${PROJECT_SOURCE_DIR}/resources/desktop/icons/veldora.ico)
  set(VELDORA_RC_NAME ${target})
  set(VELDORA_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/veldora.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# veldora_add_test(NAME SOURCES ... [LIBS ...] [ENV ...])
#   One QTest executable registered with CTest, with its environment pinned: offscreen
#   widgets, Russian locale, no dependence on the machine's home folder. Every test links the
#   test support (temporary home, test mode of the standard paths, Russian locale).
function(veldora_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE veldora_options Qt6::Test veldora_test_support ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VELDORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELDORA_PROGRAM_DIR="${VELDORA_PROGRAM_DIR}"
    VELDORA_EXE_SUFFIX="${CMAKE_EXECUTABLE_SUFFIX}")
  add_test(NAME ${name} COMMAND ${name})
  set(platform_env)
  if(WIN32)
    # Qt's offscreen platform on Windows reads the fonts of one folder, not the system's.
    set(platform_env "QT_QPA_FONTDIR=${VELDORA_TEST_FONTDIR};")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LANG=ru_RU.UTF-8;LC_ALL=;QT_LOGGING_RULES=qt.qpa.*=false;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;${platform_env}${A_ENV}")
endfunction()

# veldora_not_under_wine(TEST REASON)
#   A test that cannot pass when the Windows build runs its tests under Wine on Linux (a
#   cross build): it is disabled there, with the reason beside it, so that a red Windows
#   test is a new fault. A build on Windows itself runs it.
function(veldora_not_under_wine test reason)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set_tests_properties(${test} PROPERTIES DISABLED TRUE LABELS "not-under-wine")
    set_property(GLOBAL APPEND PROPERTY VELDORA_NOT_UNDER_WINE "${test}: ${reason}")
  endif()
endfunction()
