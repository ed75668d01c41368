#pragma once
#include <string>
#include <string_view>

#include "content/art/ArtEntry.h"

// Every generated picture, registered as engine::Image under its resource path.
// (Path table: see below, filled in once the families are final.)
namespace content {

// Every picture, in a fixed order (grouped by folder).
const ArtList& ArtEntries();
// The entry of `path`, or null.
const ArtEntry* FindArt(std::string_view path);
// Registers a lazy loader per path (a picture is drawn on its first Load) and the sprite
// settings of the pictures that need other than the defaults.
void RegisterArt();
// The picture at `path`: the loaded one when the path is registered (drawn and kept on
// first use), otherwise drawn into `scratch`. Generators that assemble other pictures use
// it, so a picture shared by several is drawn once.
const engine::Image& ArtPicture(const std::string& path, engine::Image& scratch);
// Draws every picture and writes it as <directory>/<path with '/' as '_'>.png, plus one
// contact sheet per folder when asked; returns the number of files written, -1 on failure.
int WriteArtPngs(const std::string& directory, bool contactSheets = true);

}  // namespace content
