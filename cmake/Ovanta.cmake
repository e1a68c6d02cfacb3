# Helpers shared by the subsystem folders.
#
# Each subsystem folder is one static library whose sources are every .cpp/.h
# below it, so that adding a screen or a rule needs no edit of a CMake file.

# Qt's headers are most of the work of compiling any file here: they are parsed once
# into a precompiled header that every library, tool and test reuses.
option(OVANTA_PCH "Share one precompiled header of Qt across all targets" ON)
if(OVANTA_PCH)
  add_library(ovanta_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/pch.cpp)
  # The same compile flags as the targets that reuse it (SDL2 brings a few defines).
  target_link_libraries(ovanta_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets PkgConfig::SDL2MIXER)
  target_precompile_headers(ovanta_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/ovanta_pch.h)
endif()

function(ovanta_use_pch target)
  if(OVANTA_PCH)
    target_precompile_headers(${target} REUSE_FROM ovanta_pch)
    # Loading the header costs a compile several seconds, and most of the files AUTOMOC
    # makes to gather a target's header mocs are empty: a file that has something to
    # gather reads the few Qt headers it needs itself.
    get_target_property(dir ${target} BINARY_DIR)
    set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()



function(ovanta_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/fakes/")
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    ovanta_use_pch(${name})
  else()
    # A subsystem that has no code yet still links, so the app's list stays whole.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# The test functions of a test file: the private slots of its class, less the data
# functions and those QtTest calls around each function and the whole run.
function(ovanta_test_functions src out)
  file(STRINGS ${src} lines)
  set(in_slots FALSE)
  set(functions)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*private[ \t]+slots[ \t]*:")
      set(in_slots TRUE)
    elseif(line MATCHES "^[ \t]*(public|protected|private|signals|Q_SIGNALS)[ \t]*:" OR line MATCHES "^};")
      set(in_slots FALSE)
    elseif(in_slots AND line MATCHES "^[ \t]*void[ \t]+([A-Za-z0-9_]+)[ \t]*\\(")
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "_data$" AND NOT name MATCHES "^(initTestCase|cleanupTestCase|init|cleanup)$")
        list(APPEND functions ${name})
      endif()
    endif()
  endforeach()
  if(NOT functions)
    message(FATAL_ERROR "${src} is to run each function apart, but no test function was found in it")
  endif()
  set(${out} ${functions} PARENT_SCOPE)
endfunction()

# The tests of a folder (tests/<subsystem>/test_*.cpp) are linked into one program,
# <subsystem>_tests, and CTest runs each test file's class as a test of its own,
# <subsystem>_<file>. A test file with a main of its own stays a program by itself.
#
# A test file that runs long runs each of its functions as a test of its own,
# <subsystem>_<file>.<function>, when it holds a line that starts with
# "// ctest: each function apart" (or is named after EACH_FUNCTION): CTest then spreads
# them over the processors, and one that hangs is told by name. Its functions must then
# not lean on each other. ovanta_test_property() sets a property on all of a file's tests.
function(ovanta_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;EACH_FUNCTION" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
                                               ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(libs ${ARG_LIBS} ovanta_testsupport Qt6::Test)
  if(support_sources)
    add_library(${folder}_testsupport STATIC ${support_sources})
    target_link_libraries(${folder}_testsupport PUBLIC ${libs})
    target_include_directories(${folder}_testsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
    ovanta_use_pch(${folder}_testsupport)
    set(libs ${folder}_testsupport ${libs})
  endif()

  set(merged)
  set(tests)
  foreach(src ${test_sources})
    get_filename_component(base ${src} NAME_WE)
    file(STRINGS ${src} main_line REGEX "^OVANTA_TEST_MAIN\\(")
    file(STRINGS ${src} apart REGEX "^// ctest: each function apart")
    if(base IN_LIST ARG_EACH_FUNCTION)
      set(apart TRUE)
    endif()
    if(main_line)
      string(REGEX REPLACE "^OVANTA_TEST_MAIN\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${main_line}")
      list(APPEND merged ${src})
      set(command ${folder}_tests ${class})
    else()
      add_executable(${folder}_${base} ${src})
      target_link_libraries(${folder}_${base} PRIVATE ${libs})
      target_include_directories(${folder}_${base} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
      ovanta_use_pch(${folder}_${base})
      set(command ${folder}_${base})
    endif()
    set(parts)
    if(apart)
      # A function added or renamed changes the tests: the file is read again then.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
      ovanta_test_functions(${src} functions)
      foreach(function ${functions})
        add_test(NAME ${folder}_${base}.${function} COMMAND ${command} ${function})
        list(APPEND parts ${folder}_${base}.${function})
      endforeach()
    else()
      add_test(NAME ${folder}_${base} COMMAND ${command})
      set(parts ${folder}_${base})
    endif()
    set_property(GLOBAL PROPERTY OVANTA_TESTS_OF_${folder}_${base} ${parts})
    list(APPEND tests ${parts})
  endforeach()
  if(merged)
    add_executable(${folder}_tests ${merged})
    target_link_libraries(${folder}_tests PRIVATE ovanta_testmain ${libs})
    target_include_directories(${folder}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
    ovanta_use_pch(${folder}_tests)
  endif()
  foreach(t ${tests})
    set_tests_properties(${t} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;OVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};OVANTA_DECODER=$<TARGET_FILE:ovanta-decode>"
      TIMEOUT 300
      LABELS ${folder})
  endforeach()
endfunction()

# set_property on the tests of test files, named <subsystem>_<file>, whether a file runs
# as one test or as one a function (or on one function's test, <subsystem>_<file>.<function>):
# ovanta_test_property(<file>... [APPEND] PROPERTY <name> <values>...)
function(ovanta_test_property)
  cmake_parse_arguments(ARG "APPEND" "" "PROPERTY" ${ARGN})
  set(tests)
  foreach(file ${ARG_UNPARSED_ARGUMENTS})
    get_property(parts GLOBAL PROPERTY OVANTA_TESTS_OF_${file})
    if(NOT parts AND TEST ${file})
      set(parts ${file})
    elseif(NOT parts)
      message(FATAL_ERROR "ovanta_test_property: no test file ${file}")
    endif()
    list(APPEND tests ${parts})
  endforeach()
  set(append)
  if(ARG_APPEND)
    set(append APPEND)
  endif()
  set_property(TEST ${tests} ${append} PROPERTY ${ARG_PROPERTY})
endfunction()

