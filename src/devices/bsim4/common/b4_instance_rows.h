// The instance tables of the BSIM4 kinds: the parameter ids (every
// version numbers them alike; 4.4 lacks some), and a kind's table made
// from its rows (Rows: its list of rows, its instance type I and its ask's
// routine name): the rows with their given bits derived, and after them
// the bits of the three initial voltages that ids 11 to 13 set without a
// row; the currents and the like asked times m (the rows say which).
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <iterator>

// Instance parameter ids; 11 to 13 set the initial voltages one by one and
// the ids from 945 on without a row ask nodes, states and conductances.
enum : int {
    B4_W = 1, B4_L = 2, B4_AS = 3, B4_AD = 4, B4_PS = 5, B4_PD = 6,
    B4_NRS = 7, B4_NRD = 8, B4_OFF = 9, B4_IC = 10, B4_IC_VDS = 11,
    B4_IC_VGS = 12, B4_IC_VBS = 13, B4_TRNQSMOD = 14, B4_RBODYMOD = 15,
    B4_RGATEMOD = 16, B4_GEOMOD = 17, B4_RGEOMOD = 18, B4_NF = 19, B4_MIN = 20,
    B4_ACNQSMOD = 22, B4_RBDB = 23, B4_RBSB = 24, B4_RBPB = 25, B4_RBPS = 26,
    B4_RBPD = 27, B4_SA = 28, B4_SB = 29, B4_SD = 30, B4_DELVTO = 31,
    B4_XGW = 32, B4_NGCON = 33, B4_SCA = 34, B4_SCB = 35, B4_SCC = 36,
    B4_SC = 37, B4_M = 38,
    B4_DNODE = 945, B4_GNODEEXT = 946, B4_SNODE = 947, B4_BNODE = 948,
    B4_DNODEPRIME = 949, B4_GNODEPRIME = 950, B4_GNODEMID = 952, B4_SNODEPRIME = 953,
    B4_BNODEPRIME = 954, B4_DBNODE = 955, B4_SBNODE = 956, B4_VBD = 957,
    B4_VBS = 958, B4_VGS = 959, B4_VDS = 960, B4_CD = 961, B4_CBS = 962,
    B4_CBD = 963, B4_GM = 964, B4_GDS = 965, B4_GMBS = 966, B4_GBD = 967,
    B4_GBS = 968, B4_QB = 969, B4_CQB = 970, B4_QG = 971, B4_CQG = 972,
    B4_QD = 973, B4_CQD = 974, B4_CGGB = 975, B4_CGDB = 976, B4_CGSB = 977,
    B4_CBGB = 978, B4_CAPBD = 979, B4_CAPBS = 981, B4_CDGB = 983, B4_CDDB = 984,
    B4_CDSB = 985, B4_VON = 986, B4_VDSAT = 987, B4_QBS = 988, B4_QBD = 989,
    B4_SOURCECONDUCT = 990, B4_DRAINCONDUCT = 991, B4_CBDB = 992, B4_CBSB = 993,
    B4_CSUB = 994, B4_QINV = 995, B4_IGIDL = 996, B4_CSGB = 997, B4_CSDB = 998,
    B4_CSSB = 999, B4_CGBB = 1000, B4_CDBB = 1001, B4_CSBB = 1002, B4_CBBB = 1003,
    B4_QS = 1004, B4_IGISL = 1005, B4_IGS = 1006, B4_IGD = 1007, B4_IGB = 1008,
    B4_IGCS = 1009, B4_IGCD = 1010, B4_QDEF = 1011, B4_GCRG = 1013, B4_GTAU = 1014,
};

template <class Rows> inline constexpr auto B4instanceRowsOf = DEVderiveGiven(DEVrowArray(Rows::list));

template <class I> inline constexpr double I::*B4initialVoltages[] = { &I::icVDS, &I::icVGS, &I::icVBS };

template <class Rows>
inline constexpr DevParamTable<typename Rows::I> B4instanceTableOf { B4instanceRowsOf<Rows>.data(),
    static_cast<int>(B4instanceRowsOf<Rows>.size()), Rows::routine, DEV_AC_ASK_TEXT, &Rows::I::m,
    B4initialVoltages<typename Rows::I>, 3 };

// Whether the table's given bits fit the instance record's words.
template <class Rows> constexpr bool B4instanceBitsFit()
{
    using I = typename Rows::I;
    return DEVgivenBitCount(B4instanceTableOf<Rows>) + 3 <= static_cast<int>(32 * std::size(I {}.given));
}
