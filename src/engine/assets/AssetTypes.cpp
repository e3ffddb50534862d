/*
 * Registers the asset base classes with their parents, so that IsA checks such as the one in
 * AssetFiles::LoadData can follow them.
 */
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeBuilder.h"

GRAVIK_REFLECT(engine::Asset, "Asset") {
    type.Base<engine::Object>();
}
GRAVIK_REFLECT(engine::TextAsset, "TextAsset") {
    type.Base<engine::Asset>();
}
GRAVIK_REFLECT(engine::DataAsset, "DataAsset") {
    type.Base<engine::Asset>();
}
