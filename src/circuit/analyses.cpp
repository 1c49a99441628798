// The analysis table: one descriptor per analysis kind, by type number.
// A run operation is empty until its analysis is built; doAnalyses refuses
// a job whose analysis has none.
#include "circuit/analysis_jobs.h"
#include "circuit/analysis_runs.h"
#include "circuit/distortion.h"
#include "circuit/noise.h"
#include "circuit/opsolve.h"
#include "circuit/pssan.h"
#include "circuit/pzan.h"
#include "circuit/sensan.h"
#include "circuit/siminterface.h"
#include "circuit/tranan.h"

namespace {

// Columns: name, description, parameter count and table, job size, domain,
// initial conditions applied, store, query, prepare, run; one kind a line.
AnalysisDescriptor OPTIONSinfo = { "options", "Task option selection", OPTIONS_PARAM_COUNT, OPTIONStable.data(), sizeof(TaskRecord), DOMAIN_NONE, 0, OPTIONSstoreParam, OPTIONSqueryParam, nullptr, nullptr };
// The parameter count, here 6, is written by hand because ACparams is declared without a length in
// the header. It must agree with the static_assert beside the table in the parameter source.
AnalysisDescriptor ACinfo = { "AC", "A.C. Small signal analysis", 6, ACparams, sizeof(AcJob), DOMAIN_FREQUENCY, 1, ACstoreParam, ACqueryParam, nullptr, ACrun };
// Ten parameters make two sweep levels of five each. A query is refused with ERR_NO_PARAM whatever
// the id, through ANALYSISnoParam.
AnalysisDescriptor DCinfo = { "DC", "D.C. Transfer curve analysis", 10, DCparams, sizeof(DcJob), DOMAIN_SWEEP, 1, DCstoreParam, ANALYSISnoParam, nullptr, DCtrCurv };
// With no parameters of its own, the job is a bare JobHeader, the table is null, and both
// parameter operations refuse.
AnalysisDescriptor OPinfo = { "OP", "D.C. Operating point analysis", 0, nullptr, sizeof(JobHeader), DOMAIN_NONE, 1, ANALYSISnoParam, ANALYSISnoParam, nullptr, OPrun };
AnalysisDescriptor TRANinfo = { "TRAN", "Transient analysis", 5, TRANparams, sizeof(TranJob), DOMAIN_TIME, 1, TRANstoreParam, TRANqueryParam, TRANprepare, TRANrun };
AnalysisDescriptor PZinfo = { "PZ", "pole-zero analysis", 9, PZparams, sizeof(PzJob), DOMAIN_NONE, 1, PZstoreParam, PZqueryParam, nullptr, PZrun };
AnalysisDescriptor TFinfo = { "TF", "transfer function analysis", 5, TFparams, sizeof(TfJob), DOMAIN_NONE, 0, TFstoreParam, ANALYSISnoParam, nullptr, TFrun };
AnalysisDescriptor DISTOinfo = { "DISTO", "Small signal distortion analysis", 7, DISTOparams, sizeof(DistoJob), DOMAIN_FREQUENCY, 1, DISTOstoreParam, DISTOqueryParam, nullptr, DISTOrun };
AnalysisDescriptor NOISEinfo = { "NOISE", "Noise analysis", 10, NOISEparams, sizeof(NoiseJob), DOMAIN_FREQUENCY, 1, NOISEstoreParam, NOISEqueryParam, nullptr, NOISErun };
AnalysisDescriptor SENSinfo = { "SENS", "Sensitivity analysis", 11, SENSparams, sizeof(SensJob), DOMAIN_FREQUENCY, 1, SENSstoreParam, SENSqueryParam, nullptr, SENSrun };
AnalysisDescriptor PSSinfo = { "PSS", "Periodic Steady State analysis", 8, PSSparams, sizeof(PssJob), DOMAIN_TIME, 1, PSSstoreParam, PSSqueryParam, PSSprepare, PSSrun };

} // namespace

// The position in this array is the type number, so a new kind must be placed where its number
// says. The entries follow the order of the descriptors above.
AnalysisDescriptor* const CKTbuiltinAnalyses[ANALYSIS_COUNT] = {
    &OPTIONSinfo, &ACinfo, &DCinfo, &OPinfo, &TRANinfo, &PZinfo,
    &TFinfo, &DISTOinfo, &NOISEinfo, &SENSinfo, &PSSinfo,
};
// Pins ANALYSIS_COUNT to 11. It checks the declared length, not the initialisers: an entry left
// out at the end would be a null pointer.
static_assert(sizeof(CKTbuiltinAnalyses) / sizeof(CKTbuiltinAnalyses[0]) == 11);

namespace {

bool CKTrecordHasTable()
{
    return activeSimulator && activeSimulator->analysisTable;
}

} // namespace

// Takes the count from the same source as the table in CKTanalysisDescriptor, so the bound always
// belongs to the table being indexed.
int CKTanalysisCount()
{
    return CKTrecordHasTable() ? activeSimulator->analysisCount : ANALYSIS_COUNT;
}

const AnalysisDescriptor* CKTanalysisDescriptor(int type)
{
    AnalysisDescriptor* const* table = CKTrecordHasTable() ? activeSimulator->analysisTable : CKTbuiltinAnalyses;
    // With the built-in table, types 0 to 10 pass, while -1 and 11 give a null pointer.
    if (type < 0 || type >= CKTanalysisCount())
        return nullptr;
    return table[type];
}
