// Anchors the game library so it links while its subsystem folders are still filling in.
namespace gravik {
const char* GameLibraryName() {
    return "gravik_game";
}
}  // namespace gravik
