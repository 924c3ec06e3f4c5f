# cmake -DPROFILE=path -DBOOK=path -P seed_profile.cmake: writes a profile
# that reopens BOOK when there is no profile at PROFILE yet; an existing one
# (the user's own) is left alone.
if(NOT EXISTS "${PROFILE}")
  file(WRITE "${PROFILE}" "[Settings]\nLastBookName=${BOOK}\n")
endif()
