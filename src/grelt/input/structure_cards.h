// The sub-cards that give a numerical device its structure: domain/region
// (a material in a box of the mesh), material/physics (the materials),
// electrode (the contacts of a two-dimensional device), contact (an
// electrode's work function) and boundary/interface (properties of the
// boundary between two domains).
//
// The device setup calls, after the mesh lines of both axes are made:
//   1. materialSetup: one MaterialInfo per material card;
//   2. domainSetup: one domain box per domain card (mesh-line numbers);
//   3. boundarySetup: each boundary card's box into its own index fields;
//   4. contactCheck (one-dimensional kinds), or electrodeSetup and
//      contactSetup (two-dimensional kinds).
// Each setup runs its check first. Positions on the cards are given in
// microns and kept in cm; a box edge given by a mesh-line index wins over
// one given by a position. A one-dimensional device has no y lines: its y
// indices are -1.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <array>

struct MaterialInfo;
struct MeshLineRec;
struct ModelHeader;

// The box of a domain, electrode or boundary card: edges in cm (given bits
// 0-3 in the order of the fields) and as mesh-line indices (bits 4-7, or
// 8-11 on a boundary card).
struct DomainCardRec {
    DomainCardRec* link;
    double xLow, xHigh, yLow, yHigh;
    int ixLow, ixHigh, iyLow, iyHigh;
    int material;  // bit 8, material id
    int number;    // bit 9, domain id
    unsigned given;
};

struct DomainBoxRec {
    DomainBoxRec* link;
    int ixLow, iyLow, ixHigh, iyHigh;
    int id;
    int material;
};

struct MaterialCardRec {
    MaterialCardRec* link;
    int number;  // bit 0, material id
    int kind;    // bit 1, materialKind
    double permittivity, affinity, nc, nv, eg, dEgdT, tref, dEgdN, nref, dEgdP, pref;  // bits 2-12
    double tn, tp, nsrhn, nsrhp, cn, cp, arichn, arichp;                            // bits 13-20
    unsigned given;
};

enum : int {
    MATERIAL_NUMBER = 0,
    MATERIAL_KIND,
    MATERIAL_PERMITTIVITY,
    MATERIAL_AFFINITY,
    MATERIAL_NC,
    MATERIAL_NV,
    MATERIAL_EG,
    MATERIAL_DEGDT,
    MATERIAL_TREF,
    MATERIAL_DEGDN,
    MATERIAL_NREF,
    MATERIAL_DEGDP,
    MATERIAL_PREF,
    MATERIAL_TN,
    MATERIAL_TP,
    MATERIAL_NSRHN,
    MATERIAL_NSRHP,
    MATERIAL_CN,
    MATERIAL_CP,
    MATERIAL_ARICHN,
    MATERIAL_ARICHP,
};

struct ElectrodeCardRec {
    ElectrodeCardRec* link;
    double xLow, xHigh, yLow, yHigh;
    int ixLow, ixHigh, iyLow, iyHigh;
    int number;  // bit 8, electrode id; -1 when not given
    unsigned given;
};

struct ElectrodeBoxRec {
    ElectrodeBoxRec* link;
    int ixLow, iyLow, ixHigh, iyHigh;
    int id;
    double workFunction;  // V
};

// Contact kinds.
enum : int {
    CONTACT_NEUTRAL = 1,
    CONTACT_ALUMINUM = 2,
    CONTACT_P_POLYSILICON = 3,
    CONTACT_N_POLYSILICON = 4,
    CONTACT_WORKFUNCTION = 5,
};

struct ContactCardRec {
    ContactCardRec* link;
    double workFunction;  // bit 0
    int kind;             // bit 1
    int electrode;        // bit 2, electrode id
    unsigned given;
};

enum : int {
    CONTACT_GIVEN_WORKFUNCTION = 0,
    CONTACT_GIVEN_KIND,
    CONTACT_GIVEN_ELECTRODE,
};

struct BoundaryCardRec {
    BoundaryCardRec* link;
    double xLow, xHigh, yLow, yHigh;  // bits 0-3
    double qf;                        // bit 4, fixed charge
    double sn, sp;                    // bits 5, 6, surface recombination velocities
    double layerWidth;                // bit 7
    int ixLow, ixHigh, iyLow, iyHigh;  // bits 8-11, resolved by boundarySetup
    int domain;                        // bit 12
    int neighbor;                      // bit 13
    unsigned given;
};

enum : int {
    BOUNDARY_QF = 4,
    BOUNDARY_SN,
    BOUNDARY_SP,
    BOUNDARY_LAYER_WIDTH,
    BOUNDARY_DOMAIN = 12,
    BOUNDARY_NEIGHBOR,
};

enum : int {
    DOMAIN_PARAM_COUNT = 10,
    MATERIAL_PARAM_COUNT = 53,
    ELECTRODE_PARAM_COUNT = 9,
    CONTACT_PARAM_COUNT = 6,
    BOUNDARY_PARAM_COUNT = 20,
};
extern const std::array<ParamDescriptor, DOMAIN_PARAM_COUNT> domainParams;
extern const std::array<ParamDescriptor, MATERIAL_PARAM_COUNT> materialParams;
extern const std::array<ParamDescriptor, ELECTRODE_PARAM_COUNT> electrodeParams;
extern const std::array<ParamDescriptor, CONTACT_PARAM_COUNT> contactParams;
extern const std::array<ParamDescriptor, BOUNDARY_PARAM_COUNT> boundaryParams;
extern const int domainParamCount, materialParamCount, electrodeParamCount, contactParamCount, boundaryParamCount;

ErrorCode domainSetParam(int id, ParamValue* value, void* card);
ErrorCode materialSetParam(int id, ParamValue* value, void* card);
ErrorCode electrodeSetParam(int id, ParamValue* value, void* card);
ErrorCode contactSetParam(int id, ParamValue* value, void* card);
ErrorCode boundarySetParam(int id, ParamValue* value, void* card);

ErrorCode materialCheck(MaterialCardRec* cards);
// The materials of the cards, in card order (the list is the caller's).
ErrorCode materialSetup(MaterialCardRec* cards, MaterialInfo** materials);

ErrorCode domainCheck(DomainCardRec* cards, const MaterialInfo* materials);
ErrorCode domainSetup(DomainCardRec* cards, DomainBoxRec** boxes, const MeshLineRec* xLines,
                      const MeshLineRec* yLines, const MaterialInfo* materials);

ErrorCode electrodeCheck(ElectrodeCardRec* cards);
ErrorCode electrodeSetup(ElectrodeCardRec* cards, ElectrodeBoxRec** boxes, const MeshLineRec* xLines,
                         const MeshLineRec* yLines);

ErrorCode contactCheck(ContactCardRec* cards);
ErrorCode contactSetup(ContactCardRec* cards, ElectrodeBoxRec* electrodes);

ErrorCode boundaryCheck(BoundaryCardRec* cards, const DomainBoxRec* domains);
ErrorCode boundarySetup(BoundaryCardRec* cards, const MeshLineRec* xLines, const MeshLineRec* yLines,
                        const DomainBoxRec* domains);
