# The rooms of the program, top to bottom, and for each the rooms its files
# may include. The one list the build wires its libraries and include paths
# from and scripts/check-rooms checks the sources and docs/architecture.md
# against. An entry may only name rooms further down the list.
set(EMBM_ROOMS shell scene camera geometry font texture image state platform math)

set(EMBM_ROOM_shell_INCLUDES scene camera geometry font texture image state platform math)
set(EMBM_ROOM_scene_INCLUDES camera geometry font texture image state platform math)
set(EMBM_ROOM_camera_INCLUDES state platform math)
set(EMBM_ROOM_geometry_INCLUDES platform math)
set(EMBM_ROOM_font_INCLUDES texture state platform)
set(EMBM_ROOM_texture_INCLUDES image state platform)
set(EMBM_ROOM_image_INCLUDES state)
set(EMBM_ROOM_state_INCLUDES platform math)
set(EMBM_ROOM_platform_INCLUDES math)
set(EMBM_ROOM_math_INCLUDES)

# Folders above every room, which include whatever they test or measure.
set(EMBM_ABOVE_ROOMS tests bench fuzz tools)

# Files allowed to include upwards, until they are gone.
set(EMBM_ROOM_EXCEPTIONS)
