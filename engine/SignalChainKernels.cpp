// The stereo and mono kernels: the whole chain for every sample of a sub-block, in place.

#include "engine/SignalChainKernels.h"

#include "engine/ClaraStage.h"
#include "engine/FxStage.h"
#include "engine/GritStage.h"
#include "engine/TrafoStage.h"
#include "engine/WarmStage.h"

namespace murok
{
void processStereoKernel (const KernelCapture& k) noexcept
{
    auto& dsp = k.processor.characterDsp;
    float* leftChannel = k.channels[0];
    float* rightChannel = k.channels[1];

    for (int i = 0; i < k.numSamples; ++i)
    {
        float left = leftChannel[i];
        float right = rightChannel[i];

        const float mode = k.mode[i];
        const bool modernOnly = isModernOnly (k, mode);
        const float release = k.releaseMoving ? k.release[i] : k.releaseNow;
        const auto ceilings = ceilingsAt (k, i);

        inputFilterStage (k, i, left, right);

        const float warm = k.warm[i];
        left = warmStage (dsp, 0, left, warm, mode);
        right = warmStage (dsp, 1, right, warm, mode);

        const float clara = k.clara[i];
        left = claraStage (dsp, 0, left, clara, mode, modernOnly);
        right = claraStage (dsp, 1, right, clara, mode, modernOnly);

        if (k.trafoRunning)
        {
            const auto lfo = nextTrafoModulation (dsp);
            const float trafo = k.trafo[i];
            left = trafoStage (dsp, 0, left, trafo, mode, modernOnly, lfo);
            right = trafoStage (dsp, 1, right, trafo, mode, modernOnly, lfo);
        }

        const float tube = k.tube[i];
        left = tubeStage (left, tube, mode, modernOnly, k.tubeShape);
        right = tubeStage (right, tube, mode, modernOnly, k.tubeShape);

        const GritInputs gritInputs { ceilings.clipCeiling, ceilings.clipCeilingDb, mode, k.gritAttack, k.gritRelease };
        const float gritReading = gritStageStereo (dsp, left, right, k.grit[i], gritInputs);
        k.minima.grit[0] = std::min (k.minima.grit[0], gritReading);
        k.minima.grit[1] = std::min (k.minima.grit[1], gritReading);

        clampStage (k, i, ceilings, release, left, right);

        const float fx = k.fx[i];
        left = fxStage (dsp, 0, left, fx, mode, modernOnly);
        right = fxStage (dsp, 1, right, fx, mode, modernOnly);

        outputLimiterStage (k, i, left, right);

        leftChannel[i] = left;
        rightChannel[i] = right;
    }
}

void processMonoKernel (const KernelCapture& k) noexcept
{
    auto& dsp = k.processor.characterDsp;
    float* channel = k.channels[0];

    for (int i = 0; i < k.numSamples; ++i)
    {
        float x = channel[i];

        const float mode = k.mode[i];
        const bool modernOnly = isModernOnly (k, mode);
        const float release = k.releaseMoving ? k.release[i] : k.releaseNow;
        const auto ceilings = ceilingsAt (k, i);

        inputFilterStage (k, i, x);

        x = warmStage (dsp, 0, x, k.warm[i], mode);
        x = claraStage (dsp, 0, x, k.clara[i], mode, modernOnly);

        if (k.trafoRunning)
        {
            const auto lfo = nextTrafoModulation (dsp);
            x = trafoStage (dsp, 0, x, k.trafo[i], mode, modernOnly, lfo);
        }

        x = tubeStage (x, k.tube[i], mode, modernOnly, k.tubeShape);

        const GritInputs gritInputs { ceilings.clipCeiling, ceilings.clipCeilingDb, mode, k.gritAttack, k.gritRelease };
        k.minima.grit[0] = std::min (k.minima.grit[0], gritStageMono (dsp, x, k.grit[i], gritInputs));

        clampStage (k, i, ceilings, release, x);

        x = fxStage (dsp, 0, x, k.fx[i], mode, modernOnly);

        outputLimiterStage (k, i, x);

        channel[i] = x;
    }
}
} // namespace murok
