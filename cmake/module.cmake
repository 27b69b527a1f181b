# A module library from the .cpp files of its folder. A folder that has no
# sources yet gives a header-only target, so the tree always configures.
function(add_module_library name)
  set(sources ${ARGN})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(module_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# A program: its entry source, the core library it runs, the backend and
# the backend's entry point. In a Windows build it is a GUI program with
# the resources of `resources`, an object library from resources/.
function(add_platform_program name main core resources)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${core} ${PLATFORM_BACKEND} ${PLATFORM_ENTRY})
  if(WIN32)
    target_link_libraries(${name} PRIVATE ${resources})
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()
