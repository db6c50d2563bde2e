// The VST3 SDK's hosting support, compiled once for the test host: the module loader
// (GetPluginFactory through ModuleEntry/ModuleExit), the host application classes, memory
// streams and the interface IDs the host queries.

#include <pluginterfaces/base/fplatform.h>

#if defined (__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wall"
 #pragma GCC diagnostic ignored "-Wextra"
 #pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif

#include <public.sdk/source/vst/hosting/module_linux.cpp>
#include <public.sdk/source/vst/hosting/module.cpp>
#include <public.sdk/source/vst/hosting/hostclasses.cpp>
#include <public.sdk/source/vst/hosting/pluginterfacesupport.cpp>
#include <public.sdk/source/common/commonstringconvert.cpp>
#include <public.sdk/source/common/memorystream.cpp>
#include <public.sdk/source/vst/utility/stringconvert.cpp>
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
#include <public.sdk/source/vst/vstinitiids.cpp>

#include <pluginterfaces/gui/iplugview.h>

// The editor interfaces' IDs have no definition in the SDK sources above.
namespace Steinberg
{
    DEF_CLASS_IID (IPlugView)
    DEF_CLASS_IID (IPlugFrame)

    namespace Linux
    {
        DEF_CLASS_IID (IRunLoop)
        DEF_CLASS_IID (IEventHandler)
        DEF_CLASS_IID (ITimerHandler)
    }
}

#if defined (__GNUC__)
 #pragma GCC diagnostic pop
#endif
