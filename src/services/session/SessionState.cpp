// The save records are game state outside the scenes: the state hash covers each as committed
// and with its staged changes, once the run has read it.
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/StateHash.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/SettingsManager.h"

namespace Gravik {
namespace {

template <typename Session, typename State>
void WriteSession(engine::StateWriter& out) {
    const State* committed = Session::CommittedState();
    out.BeginObject();
    out.Key("committed");
    if (committed)
        engine::StateOf<State>::Write(out, *committed);
    else
        out.Null();
    out.Key("staged");
    if (committed)
        engine::StateOf<State>::Write(out, Session::ReadOnlyState());
    else
        out.Null();
    out.EndObject();
}

[[maybe_unused]] const bool registered = [] {
    engine::StateHash::AddSource("SaveFile", &WriteSession<SaveFileManager, SaveFile>);
    engine::StateHash::AddSource("Settings", &WriteSession<SettingsManager, Settings>);
    return true;
}();

}  // namespace
}  // namespace Gravik
