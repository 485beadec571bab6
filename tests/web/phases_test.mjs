// The page in headless Chromium shows what the Linux build shows: the same
// presses give F12 pictures of phases 1, 3, 4, 8 and 11, and of the walking
// camera after a reset, that agree with the Linux build's within a
// tolerance that a wrong phase or a missing bump fails (the pictures of
// those phases differ by far more), and the page logs no error on the way.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse, rmseRegion, mean, size } from "./pictures.mjs";

const REFERENCE = process.env.EMBM_WEB_REFERENCE;  // phaseNN.bmp of the Linux build
// Normalised RMSE. SwiftShader and llvmpipe round and filter differently,
// and the page draws through the layer on shaders: measured 0.002 (phase 3)
// to 0.011 (phases 8 and 11) here. The closest pair of phases, 3 and 4 (the
// same sphere without and with the bump), differs by 0.053.
const TOLERANCE = Number(process.env.EMBM_WEB_TOLERANCE || 0.02);

test("the F12 pictures of phases 8, 11, 1, 3 and 4 match the Linux build's; all eleven phases draw", async (t) => {
    assert.ok(REFERENCE && fs.existsSync(path.join(REFERENCE, "phase08.bmp")), "no Linux pictures in EMBM_WEB_REFERENCE");
    const browser = await web.launch();
    t.after(() => browser.close());
    const opened = await web.open(browser);
    await web.waitRunning(opened.page);
    await web.placeCamera(opened);

    const shots = [[8, 3], [11, 1], [1, 2], [3, 1], [4, 0]];
    const taken = {};
    for (const [phase, spaces] of shots) {
        taken[phase] = await web.screenshot(opened);
        for (let i = 0; i < spaces; ++i) await web.press(opened.page, " ");
    }
    const report = [];
    for (const [phase] of shots) {
        const name = `phase${String(phase).padStart(2, "0")}.bmp`;
        const linux = path.join(REFERENCE, name);
        assert.deepEqual(size(taken[phase]), size(linux), `${name}: size`);
        assert.ok(mean(taken[phase]) > 0.05, `${name}: the page's picture is dark`);
        const d = rmse(taken[phase], linux);
        report.push(`phase ${phase}: ${d.toFixed(4)}`);
        fs.copyFileSync(taken[phase], path.join(process.env.EMBM_WEB_OUTPUT || opened.downloads, "web-" + name));
        assert.ok(d <= TOLERANCE, `${name} differs from the Linux build's by ${d} (tolerance ${TOLERANCE})`);
    }
    t.diagnostic(report.join(", "));
    // The tolerance is far below what tells phases apart.
    for (const [a, b] of [[3, 4], [4, 8], [8, 11], [1, 3]]) {
        const apart = rmse(taken[a], taken[b]);
        assert.ok(apart > 2 * TOLERANCE, `phases ${a} and ${b} differ by only ${apart}`);
    }
    assert.deepEqual(opened.errors(), []);

    // On from phase 4 through all eleven: each draws a picture of its own.
    let previous = taken[4];
    for (let phase = 5; phase !== 4; phase = phase % 11 + 1) {
        await web.press(opened.page, " ");
        const shot = await web.screenshot(opened);
        assert.ok(mean(shot) > 0.05, `phase ${phase}: dark`);
        assert.ok(rmse(shot, previous) > 2 * TOLERANCE, `phase ${phase} looks like the phase before`);
        previous = shot;
    }
    assert.ok(rmse(previous, taken[3]) <= 0.002, "eleven spaces did not come round to phase 3");
    assert.deepEqual(opened.errors(), []);

    // Phase 4 with the walking camera after a reset, standing on the
    // skybox's back wall: the side walls at the left and right edges show
    // the sky, as on Linux.
    await web.press(opened.page, " ");
    for (const key of ["r", "v", "v"]) await web.press(opened.page, key);
    const walk = await web.screenshot(opened);
    fs.copyFileSync(walk, path.join(process.env.EMBM_WEB_OUTPUT || opened.downloads, "web-walk04.bmp"));
    const walking = rmse(walk, path.join(REFERENCE, "walk04.bmp"));
    t.diagnostic(`walking camera: ${walking.toFixed(4)}`);
    assert.ok(walking <= TOLERANCE, `the walking camera's picture differs from the Linux build's by ${walking}`);
    // Its edges alone, where a wall drawn wrong differs most.
    for (const edge of ["40x600+0+0", "40x600+760+0"]) {
        const d = rmseRegion(walk, path.join(REFERENCE, "walk04.bmp"), edge);
        assert.ok(d <= 2 * TOLERANCE, `the walking camera's edge ${edge} differs from the Linux build's by ${d}`);
    }
    assert.deepEqual(opened.errors(), []);
});
