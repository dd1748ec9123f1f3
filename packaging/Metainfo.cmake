# Writes the AppStream file from its source (cmake -P): the version and day
# of the release, and the screenshot when a web address for it is known.
file(READ ${IN} text)
if(SCREENSHOT_URL)
  string(REPLACE "@KELT_SCREENSHOT_URL@" "${SCREENSHOT_URL}" text "${text}")
else()
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
endif()
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@KELT_RELEASE_DATE@" "${DATE}" text "${text}")
file(WRITE ${OUT} "${text}")
