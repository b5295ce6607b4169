# The program's libraries in layers, top to bottom ("|" joins the libraries
# of one layer). A library may link only libraries of a lower layer, so the
# link graph has no cycle and no subsystem links another: subsystems meet
# through the registry, the pickers and the value sets below them.
# Configuring stops at the first link that breaks this.
set(ARDVALE_LAYERS
  "ardvale_windows"
  "ardvale_shell|ardvale_admin|ardvale_masterdata|ardvale_residents|ardvale_accounts|ardvale_staff"
  "ardvale_pickers"
  "ardvale_codes|ardvale_ui|ardvale_registry"
  "ardvale_printjob|ardvale_calendar"
  "ardvale_core")

function(ardvale_check_layers)
  # A library's own layer and every layer above it are forbidden to it.
  set(forbidden "")
  foreach(layer IN LISTS ARDVALE_LAYERS)
    string(REPLACE "|" ";" members "${layer}")
    list(APPEND forbidden ${members})
    foreach(t IN LISTS members)
      if(NOT TARGET ${t})
        message(FATAL_ERROR "Layer check: there is no library ${t}")
      endif()
      get_target_property(libs ${t} LINK_LIBRARIES)
      if(NOT libs)
        continue()
      endif()
      foreach(l IN LISTS libs)
        if(l IN_LIST forbidden)
          message(FATAL_ERROR "${t} links ${l}, which is not below it (see cmake/ArdvaleLayers.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
ardvale_check_layers()
