# Third-party libraries, all from Debian 12's packages (scripts/deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(fmt REQUIRED)
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(PNG REQUIRED)
if(MAGICSHOP_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MAGICSHOP_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# glm ships a CMake config on Debian 12; the headers alone are enough.
add_library(magicshop_glm INTERFACE)
target_compile_definitions(magicshop_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Recast/Detour has no CMake config on Debian 12: plain shared libraries and headers.
add_library(magicshop_recast INTERFACE)
target_include_directories(magicshop_recast SYSTEM INTERFACE /usr/include/recastnavigation)
target_link_libraries(magicshop_recast INTERFACE Recast Detour DetourCrowd)

# Dear ImGui is a static library with a pkg-config file; the SDL2 and OpenGL 3 back-ends are
# compiled from the package's sources by the app.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The balance command's plots (PNG and SVG from one drawing).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
