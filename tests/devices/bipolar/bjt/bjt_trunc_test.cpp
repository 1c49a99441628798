// The BJT's truncation over models of many instances: the charges of
// consecutive instances are folded in groups, and a charge that limits the
// step must set it wherever it sits, at a group's first or last slot or in
// the part left over at the end.
#include "circuit/integrate.h"
#include "circuit/util/memory.h"
#include "devices/bipolar/bjt/bjt_defs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// n instances in list order on plain state vectors, trapezoidal order 1
// with 1 ns steps. Every charge and current is 0 at every point, so no
// charge's divided difference is above zero and each charge alone allows
// trtol * (chgtol * reltol / h) / abstol = 7 * 1e-8 / 1e-12 = 7e4 s, far
// above any proposal here.
struct BjtTruncRig {
    BjtModel model {};
    std::vector<BjtInstance> insts;
    std::vector<double> states[3];
    CircuitRecord circuit {};

    // The charge slots the truncation keeps for the run live in the circuit.
    ~BjtTruncRig()
    {
        for (int type = 0; type < circuit.truncationSlotKinds; type++)
            mem_release(circuit.truncationSlots[type].slots);
        mem_release(circuit.truncationSlots);
    }

    explicit BjtTruncRig(int n) : insts(static_cast<size_t>(n))
    {
        for (int k = 0; k < 3; k++) {
            states[k].assign(static_cast<size_t>(n) * BJT_STATE_COUNT, 0.0);
            circuit.stateVectors[k] = states[k].data();
        }
        for (int k = 0; k < n; k++) {
            insts[k].header.stateBase = k * BJT_STATE_COUNT;
            insts[k].header.model = &model.header;
            insts[k].header.nextInstance = k + 1 < n ? &insts[k + 1].header : nullptr;
        }
        model.header.instances = &insts[0].header;
        circuit.integMethod = METHOD_TRAPEZOIDAL;
        circuit.integOrder = 1;
        circuit.stepSize = 1e-9;
        circuit.pastSteps[0] = 1e-9;
        circuit.pastSteps[1] = 1e-9;
        circuit.reltol = 1e-3;
        circuit.abstol = 1e-12;
        circuit.chgtol = 1e-14;
        circuit.trtol = 7.0;
    }
    BjtTruncRig(const BjtTruncRig&) = delete;
    BjtTruncRig& operator=(const BjtTruncRig&) = delete;
};

// One charge of one instance jumps by 1 pC in the newest point while the
// rest stay flat: BJTtrunc over the whole model returns the step that
// charge alone sets, the same as BJTtrunc over a model holding only that
// instance and as CKTchargeTruncation on that slot, and below the
// proposal (2.8e-11 s, worked below). With three charges an instance, 32 instances fill a group of
// 96 slots: instance 31's qsub is a full group's last slot, instance 32's
// qbe the next group's first, and the instances past the last full group
// are folded only at the end. 65 instances make two full groups and one
// instance over.
TEST(BjtTrunc, TheLimitingChargeSetsTheStepWhereverItsInstanceSits)
{
    const double proposal = 1e-6;
    const struct {
        int count;
        std::vector<int> bent;  // the instances whose charges are bent in turn
    } cases[] = {
        { 33, { 0, 31, 32 } },
        { 40, { 0, 31, 32, 33, 39 } },
        { 64, { 0, 31, 32, 33, 63 } },
        { 65, { 0, 31, 32, 33, 63, 64 } },
    };
    for (const auto& c : cases) {
        BjtTruncRig rig(c.count);
        double flat = proposal;
        ASSERT_EQ(BJTtrunc(&rig.model.header, &rig.circuit, &flat), ERR_OK);
        ASSERT_EQ(flat, proposal) << c.count << " flat instances lower nothing";
        for (int k : c.bent) {
            for (int slot : { BJT_QBE, BJT_QBC, BJT_QSUB }) {
                const std::string where
                    = std::to_string(c.count) + " instances, #" + std::to_string(k) + " slot " + std::to_string(slot);
                const int q = rig.insts[k].header.stateBase + slot;
                rig.states[0][q] = 1e-12;
                double alone = proposal;
                CKTchargeTruncation(q, &rig.circuit, &alone);
                // By hand: the second divided difference is
                // (1e-12 / 1 ns) / 2 ns = 5e5, times the trapezoidal order-1
                // coefficient 0.5 gives 2.5e5; the tolerance is the charge's,
                // 1e-12 * reltol / h = 1e-6; the step is 7 * 1e-6 / 2.5e5.
                ASSERT_NEAR(alone, 2.8e-11, 1e-22) << where;

                // The same instance as the only one of its model.
                BjtInstance lone = rig.insts[k];
                lone.header.nextInstance = nullptr;
                BjtModel single {};
                single.header.instances = &lone.header;
                lone.header.model = &single.header;
                double byItself = proposal;
                ASSERT_EQ(BJTtrunc(&single.header, &rig.circuit, &byItself), ERR_OK);
                EXPECT_EQ(byItself, alone) << where;

                double whole = proposal;
                ASSERT_EQ(BJTtrunc(&rig.model.header, &rig.circuit, &whole), ERR_OK);
                EXPECT_EQ(whole, alone) << where;
                rig.states[0][q] = 0.0;
            }
        }
        // qbx never limits the step, whichever instance it is in.
        const int qbx = rig.insts[c.count - 1].header.stateBase + BJT_QBX;
        rig.states[0][qbx] = 1e-12;
        double withQbx = proposal;
        ASSERT_EQ(BJTtrunc(&rig.model.header, &rig.circuit, &withQbx), ERR_OK);
        EXPECT_EQ(withQbx, proposal) << c.count;
        rig.states[0][qbx] = 0.0;
    }
}

} // namespace
