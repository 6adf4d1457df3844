# The button icons: our name -> where the picture comes from.
#   breeze:<path>  a file of the Breeze icon theme (Debian breeze-icon-theme), copied from
#                  /usr/share/icons/breeze for light themes and from breeze-dark for dark ones
#   own:<file>     drawn by us in the same 22 px grid and colours, in assets/icons, where Breeze
#                  has no fitting picture; the dark variant swaps Breeze's two text colours
set(KINDREL_ICON_MAP
  home                breeze:actions/22/go-home.svg
  back                own:back.svg
  menu                breeze:actions/22/application-menu.svg
  previous            breeze:actions/22/go-previous.svg
  next                breeze:actions/22/go-next.svg
  book                own:book.svg
  bookmark            breeze:actions/22/bookmarks.svg
  note                breeze:actions/22/view-pim-notes.svg
  copy                breeze:actions/22/edit-copy.svg
  delete              breeze:actions/22/edit-delete.svg
  edit                breeze:actions/22/document-edit.svg
  check               breeze:actions/22/dialog-ok.svg
  import              breeze:actions/22/document-import.svg
  export              breeze:actions/22/document-export.svg
  restore             breeze:actions/22/edit-reset.svg
  search              breeze:actions/22/edit-find.svg
  checkbox-checked    own:checkbox-checked.svg
  checkbox-unchecked  own:checkbox-unchecked.svg
  bible               own:bible.svg
  listen              breeze:actions/22/headphones.svg
  play                breeze:actions/22/media-playback-start.svg
  pause               breeze:actions/22/media-playback-pause.svg
  stop                breeze:actions/22/media-playback-stop.svg
  previous-verse      breeze:actions/22/media-skip-backward.svg
  next-verse          breeze:actions/22/media-skip-forward.svg
  folder              breeze:actions/22/document-open-folder.svg
  mark-bookmark       own:mark-bookmark.svg
  mark-note           own:mark-note.svg
  mark-both           own:mark-both.svg
)

set(KINDREL_BREEZE_DIR "/usr/share/icons/breeze" CACHE PATH "Breeze icon theme (light)")
set(KINDREL_BREEZE_DARK_DIR "/usr/share/icons/breeze-dark" CACHE PATH "Breeze icon theme (dark)")

set(_icons_out "${KINDREL_ASSETS_DIR}/icons")
set(_icon_outputs)
list(LENGTH KINDREL_ICON_MAP _map_length)
math(EXPR _last "${_map_length} - 1")
foreach(_i RANGE 0 ${_last} 2)
  math(EXPR _j "${_i} + 1")
  list(GET KINDREL_ICON_MAP ${_i} _name)
  list(GET KINDREL_ICON_MAP ${_j} _source)
  set(_light "${_icons_out}/${_name}.svg")
  set(_dark "${_icons_out}/dark/${_name}.svg")

  if(_source MATCHES "^breeze:(.+)$")
    set(_path "${CMAKE_MATCH_1}")
    foreach(_theme_dir IN ITEMS "${KINDREL_BREEZE_DIR}" "${KINDREL_BREEZE_DARK_DIR}")
      if(NOT EXISTS "${_theme_dir}/${_path}")
        message(FATAL_ERROR "Icon '${_name}': ${_theme_dir}/${_path} is missing; install breeze-icon-theme")
      endif()
    endforeach()
    # cmake -E copy writes the target of a symbolic link, so aliases in the theme become files.
    add_custom_command(OUTPUT "${_light}" "${_dark}"
        COMMAND ${CMAKE_COMMAND} -E copy "${KINDREL_BREEZE_DIR}/${_path}" "${_light}"
        COMMAND ${CMAKE_COMMAND} -E copy "${KINDREL_BREEZE_DARK_DIR}/${_path}" "${_dark}"
        DEPENDS "${KINDREL_BREEZE_DIR}/${_path}" "${KINDREL_BREEZE_DARK_DIR}/${_path}"
        COMMENT "Icon ${_name} from Breeze"
        VERBATIM)
  elseif(_source MATCHES "^own:(.+)$")
    set(_file "${CMAKE_CURRENT_SOURCE_DIR}/icons/${CMAKE_MATCH_1}")
    if(NOT EXISTS "${_file}")
      message(FATAL_ERROR "Icon '${_name}': ${_file} is missing")
    endif()
    add_custom_command(OUTPUT "${_light}" "${_dark}"
        COMMAND ${CMAKE_COMMAND} -E copy "${_file}" "${_light}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${_file} -DOUTPUT=${_dark}
                -P "${CMAKE_CURRENT_SOURCE_DIR}/recolour-icon.cmake"
        DEPENDS "${_file}" "${CMAKE_CURRENT_SOURCE_DIR}/recolour-icon.cmake"
        COMMENT "Icon ${_name}"
        VERBATIM)
  else()
    message(FATAL_ERROR "Icon '${_name}': unknown source '${_source}'")
  endif()
  list(APPEND _icon_outputs "${_light}" "${_dark}")
endforeach()

add_custom_target(icons ALL DEPENDS ${_icon_outputs})
