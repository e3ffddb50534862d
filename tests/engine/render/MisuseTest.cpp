/*
 * Runs wrong calls to the picture-recording functions of the render context and checks that they
 * are refused. Each table row calls DrawWith, which runs the row's code as an overlay pass of one
 * small headless frame and hands back its verdict.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "MisuseTable.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Draws one headless frame whose overlay pass is `pass`; what the pass answered.
bool DrawWith(const std::function<bool(RenderContext&)>& pass) {
    auto window = Window::Open({.width = 32, .height = 32, .headless = true});
    if (!window) return false;
    RenderPipeline pipeline(*window);
    bool answer = false;
    // Passes are registered on the class, not on this pipeline, and the lambda refers to locals
    // here. It must be removed before returning, or a later pipeline could call it with dangling
    // references.
    RenderPipeline::AddPass("misuse", RenderPipeline::Stage::Overlay, 0,
                            [&](RenderContext& context) { answer = pass(context); });
    pipeline.Render();
    RenderPipeline::RemovePass("misuse");
    return answer;
}

const Misuse kMisuses[] = {
    {"PictureInsidePicture", "RENDER: BeginPicture inside another picture",
     [] {
         // True only if the inner begin fails and picture 2 cannot be drawn afterwards. The outer
         // picture is still ended properly.
         return DrawWith([](RenderContext& context) {
             if (!context.BeginPicture(1, {0, 0, 8, 8})) return false;
             const bool nested = context.BeginPicture(2, {0, 0, 8, 8});
             context.EndPicture();
             return !nested && !context.DrawPicture(2, {0, 0});
         });
     }},
    {"EndWithoutPicture", "RENDER: EndPicture without BeginPicture",
     [] {
         return DrawWith(
             [](RenderContext& context) { return context.EndPicture() == PictureCoverage::Translucent; });
     }},
};
GRAVIK_MISUSE_TABLE(Render, EngineTest, kMisuses);

}  // namespace
