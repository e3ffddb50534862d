// Registers the test behaviours so lookups by type and scene files can name them.
#include "Recorder.h"
#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Recorder, "Test.Recorder") {
    type.Base<engine::Behaviour>().Field("label", &Recorder::label).Field("probe", &Recorder::probe);
}
