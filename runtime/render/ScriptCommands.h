#pragma once
// Script commands of the renderer: "screenshot FILE" writes a PNG of the stage now.
namespace rt {

void registerRenderScriptCommands();

}  // namespace rt
