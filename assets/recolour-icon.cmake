# Makes the dark-theme variant of one of our icons by swapping Breeze's two neutral colours:
# the light theme's text colour (#232629) and the dark theme's (#eff0f1).
#   cmake -DINPUT=<svg> -DOUTPUT=<svg> -P recolour-icon.cmake
file(READ "${INPUT}" _svg)
string(REPLACE "#232629" "@TEXT@" _svg "${_svg}")
string(REPLACE "#eff0f1" "#232629" _svg "${_svg}")
string(REPLACE "@TEXT@" "#eff0f1" _svg "${_svg}")
get_filename_component(_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${_dir}")
file(WRITE "${OUTPUT}" "${_svg}")
