#include "engine/ui/Image.h"

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(engine::Image, "Image") {
    type.Base<engine::Behaviour>()
        .Field("sprite", &engine::Image::sprite)
        .Field("color", &engine::Image::color);
}
