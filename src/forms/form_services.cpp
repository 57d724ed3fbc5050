/*
 * Keeps two program-wide pointers, both null until set; the setters only store what they are given
 * and delete nothing they replace.
 */
#include "forms/form_services.h"

namespace {
IFormHost* g_host = nullptr;
IFormFrameFactory* g_defaultFrameFactory = nullptr;
} // namespace

namespace FormServices {

IFormHost* Host()
{
    return g_host;
}

void SetHost(IFormHost* host)
{
    g_host = host;
}

IFormFrameFactory* DefaultFrameFactory()
{
    return g_defaultFrameFactory;
}

void SetDefaultFrameFactory(IFormFrameFactory* factory)
{
    g_defaultFrameFactory = factory;
}

} // namespace FormServices
