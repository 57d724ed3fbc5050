#pragma once

class IFormFrameFactory;
class IFormHost;

// The services the form framework takes from the application: the main
// window (host) and the frames of form kinds. Each can be replaced, which is
// how tests run documents without windows.
namespace FormServices {

// The installed host, or null (headless).
IFormHost* Host();
void SetHost(IFormHost* host);

// The frame factory of form kinds registered without one of their own
// (null: none; such kinds open no form).
IFormFrameFactory* DefaultFrameFactory();
void SetDefaultFrameFactory(IFormFrameFactory* factory);

} // namespace FormServices
