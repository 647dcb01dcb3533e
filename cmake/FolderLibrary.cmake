# rq62_folder_library(NAME FOLDER [EXPORT_NAME NAME] [DEPENDS target...]): the static
# library of one folder of the core, made of FOLDER/*.cpp (of the *_posix.cpp and
# *_win.cpp only this system's) with FOLDER/*.h as its headers. Sources include headers
# from the project's root ("util/MyFunc.h"); installed, the same paths resolve under
# include/rq62. A library of the package (EXPORT_NAME) is also known here by its
# installed name, rq62::NAME.
function(rq62_folder_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXPORT_NAME" "DEPENDS")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  # *_internal.h stay with the sources (tests reach them through the root): not installed.
  list(FILTER headers EXCLUDE REGEX "_internal\\.h$")
  add_library(${name} STATIC ${sources})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
  # The warnings are this project's own business, not a user's of the package.
  target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:rq62_warnings>)
  if(arg_DEPENDS)
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  endif()
  if(arg_EXPORT_NAME)
    set_target_properties(${name} PROPERTIES EXPORT_NAME ${arg_EXPORT_NAME})
    add_library(rq62::${arg_EXPORT_NAME} ALIAS ${name})
  endif()
endfunction()
