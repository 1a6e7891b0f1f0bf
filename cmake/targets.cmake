# Sets `result` to the C++ sources below a folder, without a program's main.cpp.
function(vintaro_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# One folder of src/ is one library, vintaro_FOLDER. USES names the folders it stands on, PRIVATE its outside libraries.
function(vintaro_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;PRIVATE")
    list(TRANSFORM arg_USES PREPEND vintaro_)
    vintaro_sources(sources ${folder})
    add_library(vintaro_${folder} STATIC ${sources})
    target_link_libraries(vintaro_${folder} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
endfunction()
