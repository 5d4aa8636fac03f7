// The skin builder's plain-text description of a skin, read into a SkinDataManager and written
// back from one (the dump). One line a field; blocks for objects, images, voices and a frame's
// menu bar; see kSkinDescriptionHelp for the format.
#ifndef SORVO_TOOLS_SKINBUILD_SKINDESCRIPTION_H
#define SORVO_TOOLS_SKINBUILD_SKINDESCRIPTION_H

#include "skindatamanager.h"

#include <string>

extern char const kSkinDescriptionHelp[];

// Reads a description; image files are read relative to `folder`. False with a message
// ("line N: ...") when the text cannot be read or names something the reader could not read back.
bool ReadSkinDescription(std::string const& text, std::string const& folder, SkinDataManager& skin, std::string& error);

// Writes the skin as a description; each image's encoded bytes go to `folder`/<name>.bmp or .tga.
// Only fields that differ from the record's defaults are written.
bool WriteSkinDescription(SkinDataManager const& skin, std::string const& folder, std::string& text, std::string& error);

// The checks a built skin must pass (images present and decodable, references inside their
// images, margins within their sources). False with a message naming the record and field.
bool CheckSkinReferences(SkinDataManager const& skin, std::string& error);

// Builds the container: payload in the 1.18 layout, packed with lzo1x_1_compress, then reloaded
// and saved again, which must give the same payload.
bool BuildSkinContainer(SkinDataManager const& skin, std::vector<std::uint8_t>& container, std::string& error);

#endif
