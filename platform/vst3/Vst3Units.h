// SPDX-License-Identifier: ISC
// Units and program lists (IUnitInfo): how a controller offers factory
// presets to a host. A plug-in without IUnitInfo is one root unit, id 0.
#pragma once

#include <cstddef>

#include "Vst3Base.h"

namespace vst3 {

// Describes how a controller presents its units and their programs to a host. The host walks units
// and program lists by index, follows UnitInfo::programListId to a list, and then asks for program
// names by list id and program index. Both constants are -1 because 0 is a valid id, that of the
// root unit.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    // Matches ProgramListInfo::id, or is kNoProgramListId for a unit without programs.
    ProgramListID programListId;
};

static_assert(sizeof(UnitInfo) == 268, "UnitInfo size");
static_assert(offsetof(UnitInfo, name) == 8, "UnitInfo::name");
static_assert(offsetof(UnitInfo, programListId) == 264, "UnitInfo::programListId");

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    // Valid program indexes run from 0 to programCount - 1.
    int32 programCount;
};

static_assert(sizeof(ProgramListInfo) == 264, "ProgramListInfo size");
static_assert(offsetof(ProgramListInfo, name) == 4, "ProgramListInfo::name");
static_assert(offsetof(ProgramListInfo, programCount) == 260, "ProgramListInfo::programCount");

class IUnitInfo : public FUnknown {
public:
    virtual int32 getUnitCount() = 0;
    virtual tresult getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
    virtual int32 getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
    // The pointer carries no size, so the implementation must keep to 127 units plus the
    // terminator.
    virtual tresult getProgramName(ProgramListID listId, int32 programIndex,
                                   char16* name) = 0;  // String128 out
    virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, FIDString attributeId,
                                   char16* attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                        char16* name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                 UnitID* unitId) = 0;
    // A negative programIndex means that the first argument is a unit id; otherwise it is a
    // program list id.
    virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

protected:
    ~IUnitInfo() = default;
};

}  // namespace vst3
