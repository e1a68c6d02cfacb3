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

# The tests of a folder (tests/<subsystem>/test_*.cpp) are linked into one program,
# <subsystem>_tests, and CTest runs each test file's class as a test of its own,
# <subsystem>_<file>. A test file with a main of its own stays a program by itself.
function(ovanta_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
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
    if(main_line)
      string(REGEX REPLACE "^OVANTA_TEST_MAIN\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${main_line}")
      list(APPEND merged ${src})
      add_test(NAME ${folder}_${base} COMMAND ${folder}_tests ${class})
    else()
      add_executable(${folder}_${base} ${src})
      target_link_libraries(${folder}_${base} PRIVATE ${libs})
      target_include_directories(${folder}_${base} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
      ovanta_use_pch(${folder}_${base})
      add_test(NAME ${folder}_${base} COMMAND ${folder}_${base})
    endif()
    list(APPEND tests ${folder}_${base})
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
