#pragma once
// The crowd's tuning values under "Crowd/": the manager copies them into the library once a frame. The
// detail setting "GraphicsDetail/Crowd" picks how many people are skinned and how far groups are updated;
// a value locked on the command line wins over the level's.
#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

struct sCrowdTuning
{
    TypedTweakVariable<float> mActivationWindow{0.01f, "Crowd/Activation_Window", 0.0f, 1.0f};
    BoolTweakVariable mEnableCrowd{true, "Crowd/Enable_Crowd"};
    BoolTweakVariable mEnableImposters{false, "Crowd/Enable_Imposters"};
    BoolTweakVariable mDebugImposters{false, "Crowd/Debug_Imposters"};
    BoolTweakVariable mEnableDiagnostics{false, "Crowd/Enable_Diagnostics"};
    TypedTweakVariable<int> mImposterTileSize{7, "Crowd/Imposter_Tile_Size", 5, 8};
    TypedTweakVariable<int> mImposterFacingAngles{1, "Crowd/Imposter_Num_Facing_Angles", 1, 4};
    TypedTweakVariable<int> mImposterRefreshSingle{8, "Crowd/Imposter_Refresh_CountSingleThreaded", 1, 32};
    TypedTweakVariable<int> mImposterRefresh{32, "Crowd/Imposter_Refresh_Count", 1, 128};
    TypedTweakVariable<int> mMaxVisible{1024, "Crowd/Max_Visible_Instances", 1, 10000};
    TypedTweakVariable<int> mMaxSkinned{64, "Crowd/Max_Skinned_Instances", 1, 256};
    TypedTweakVariable<int> mOutfitDropOut{70, "Crowd/Outfit_DropOut_Rate", 0, 100};
    TypedTweakVariable<float> mHighLodDistance{10.0f, "Crowd/High_LOD_Distance", 0.0f, 1000.0f};
    TypedTweakVariable<float> mScaleMin{0.85f, "Crowd/Scale_Min", 0.0f, 2.0f};
    TypedTweakVariable<float> mScaleMaxInc{0.1f, "Crowd/Scale_Max_Inc", 0.0f, 1.0f};
    TypedTweakVariable<float> mGroupCullingDistance{600.0f, "Crowd/Group_Culling_Distance", 0.0f, 1000.0f};
    BoolTweakVariable mGpuFaceMe{true, "Crowd/Enable_GPU_Faceme"};
    TypedTweakVariable<float> mMipMapBias{0.0f, "Crowd/Imposter_MipMap_Lod_Bias", -16.0f, 15.99f};
    BoolTweakVariable mForceLowLod{false, "Crowd/ForceLowLOD"};
    TypedTweakVariable<int> mInstanceSkip{0, "Crowd/Instance_Skip_Count", 0, 128};
    TypedTweakVariable<int> mImposterSkip{0, "Crowd/Imposter_Skip_Count", 0, 128};
    /// On means members are queued into the batcher, as the name has always meant.
    BoolTweakVariable mBatching{true, "Crowd/Batcher/Disable_Batching"};
    BoolTweakVariable mBatchRender{true, "Crowd/Batcher/Render"};
    BoolTweakVariable mClipSequenceEnable{false, "Crowd/Animation/Clip_Sequence_Enable"};
    TypedTweakVariable<float> mAnimThrottle{1.0f, "Crowd/Animation/Anim_Throttle", -2.0f, 2.0f};
    TypedTweakVariable<int> mClipSequence1{-1, "Crowd/Animation/Clip_Sequence_1", -1, 32};
    TypedTweakVariable<int> mClipSequence2{-1, "Crowd/Animation/Clip_Sequence_2", -1, 32};
    TypedTweakVariable<int> mClipSequence3{-1, "Crowd/Animation/Clip_Sequence_3", -1, 32};
    TypedTweakVariable<int> mClipSequence4{-1, "Crowd/Animation/Clip_Sequence_4", -1, 32};
    BoolTweakVariable mAllowSeparateThread{true, "Crowd/Allow_RunOnSeperateThread"};
};

extern sCrowdTuning gCrowdTuning;

/// The crowd detail level's values for the three tuning values it sets, leaving those locked on the command
/// line. 0 loads no crowd; 3 is the defaults.
void ApplyCrowdDetailLevel(int level);
