# The fuzz targets, one name a line: a target is a file in tests/fuzz/targets/ (see Fuzz.h) and its
# name here. Each gets a short run in the tests; scripts/fuzz runs them longer.
set(INKWARD_FUZZ_TARGETS
  level_file
  scene_file
  script
  draw_points
  command_line
  services
  progress_record
  date_text
  int64_text
  player_prefs_date
  first_open_date
  remote_config_value
  remote_config_cache
  attribution_ids
  app_settings
  ad_settings
  xor_encode
  text_encoding
  runtime_cache_chain
  app_version
  json_array
  house_ads
  ad_impression
)
