/*
 * Lists wrong uses of the tween API with the message that goes with each, and hands them to a
 * shared table macro as tests. Each row's function returns whether the misuse left things in
 * order.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// At namespace scope, so the tween's getter and setter need no capture that could dangle.
float value = 0.0f;

TweenHandle ValueTo(float end) {
    return Tweens::To([] { return value; }, [](float v) { value = v; }, end, 1.0f);
}

const Misuse kMisuses[] = {
    {"JoinTwoSequences", "TWEEN: a tween can join one sequence once, before it has started",
     [] {
         TweenHandle tween = ValueTo(1.0f);
         SequenceHandle first = Tweens::NewSequence();
         first.Append(tween);
         SequenceHandle second = Tweens::NewSequence();
         // Refused: the tween stays in the first sequence and the second keeps length 0.
         second.Append(tween);
         return first.Duration() == 1.0f && second.Duration() == 0.0f;
     }},
};
GRAVIK_MISUSE_TABLE(Tween, EngineTest, kMisuses);

const Misuse kWithoutWorld[] = {
    {"TweenWithoutWorld", "TWEEN: tweens need a World", [] { return !ValueTo(1.0f); }},
};
GRAVIK_MISUSE_TABLE(TweenWithoutWorld, ::testing::Test, kWithoutWorld);

}  // namespace
