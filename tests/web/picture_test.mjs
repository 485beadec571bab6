// A person's own picture: a JPEG dropped on the page replaces the earth
// texture (the picture changes, and the original file dropped again gives
// the first picture back), a BMP does too, one chosen with the file button
// replaces the height map, and a text file is refused in the chosen language
// with the reason while the demo goes on as it was.
import test from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import * as web from "./page.mjs";
import { rmse } from "./pictures.mjs";

const SAME = 0.002;
const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

let browser, dir;
test.before(async () => {
    browser = await web.launch();
    dir = fs.mkdtempSync(path.join(os.tmpdir(), "embm-web-pictures-"));
    // A stripe picture nothing like the earth, and a height map of rings.
    execFileSync("convert", ["-size", "512x256", "gradient:red-yellow", "-rotate", "90", "-resize", "512x256!",
                             path.join(dir, "stripes.jpg")]);
    execFileSync("convert", [path.join(dir, "stripes.jpg"), "-flop", "BMP3:" + path.join(dir, "stripes.bmp")]);
    execFileSync("convert", ["-size", "256x256", "radial-gradient:white-black", "-gamma", "0.3",
                             path.join(dir, "rings.jpg")]);
    fs.writeFileSync(path.join(dir, "notes.txt"), "not a picture\n");
    fs.writeFileSync(path.join(dir, "bomb.jpg"), progressiveBomb(16384, 1000));
});

// 11 KB announcing 16384 x 16384 grey pixels: a progressive JPEG with one-code
// Huffman tables, a DC scan and `scans` AC scans of one 0x00 byte each (as
// tests/image/progressive_jpeg_maker.cpp writes them).
function progressiveBomb(side, scans) {
    const out = [0xff, 0xd8];
    const segment = (marker, body) => out.push(0xff, marker, (body.length + 2) >> 8, (body.length + 2) & 0xff, ...body);
    const oneCode = (id) => [id, 1, ...new Array(15).fill(0), 0x00];
    segment(0xdb, [0, ...new Array(64).fill(1)]);
    segment(0xc2, [8, side >> 8, side & 0xff, side >> 8, side & 0xff, 1, 1, 0x11, 0]);
    segment(0xc4, oneCode(0x00));
    segment(0xc4, oneCode(0x10));
    for (let i = 0; i <= scans; ++i) {
        segment(0xda, [1, 1, 0x00, i === 0 ? 0 : 1, i === 0 ? 0 : 63, 0]);
        out.push(0x00);
    }
    out.push(0xff, 0xd9);
    return Buffer.from(out);
}
test.after(async () => {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
});

// Drops a file on the page the way a browser delivers one.
async function drop(page, file) {
    const bytes = [...fs.readFileSync(file)];
    await page.evaluate((name, data) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(data)], name, { type: "application/octet-stream" }));
        document.getElementById("stage").dispatchEvent(
            new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, path.basename(file), bytes);
}

// Answers the page's question; a replacement builds the Scene again, whose
// new camera starts at the start view: R puts it back where the first
// picture was taken.
const ENGLISH_BUTTONS = ["Earth texture", "Height map", "Cancel"];
// A picture twice as wide as high (the stripes, the earth) is offered as the
// surroundings first: "Other use" leads to the question of the others.
async function choose(opened, label, { rebuilt = true, buttons = ENGLISH_BUTTONS, panorama = false } = {}) {
    if (panorama) {
        const offer = await web.dialog(opened, { answer: "Other use" });
        assert.deepEqual(offer.buttons, ["Surroundings", "Other use", "Cancel"]);
    }
    const question = await web.dialog(opened, { answer: label });
    assert.deepEqual(question.buttons, buttons);
    if (!rebuilt) return;
    await web.waitFrames(opened.page, 5);
    await web.press(opened.page, "r");
}

test("dropped and chosen pictures replace the earth and the height map; a text file is refused", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.press(page, "c");
    await web.press(page, "r");
    const first = await web.screenshot(opened);  // phase 8: the square with the earth

    await drop(page, path.join(dir, "stripes.jpg"));
    await choose(opened, "Earth texture", { panorama: true });
    await web.waitFrames(page, 5);
    const striped = await web.screenshot(opened);
    assert.ok(rmse(striped, first) > 0.03, "the dropped picture did not replace the earth");

    await drop(page, path.join(SOURCE, "data/base.jpg"));
    await choose(opened, "Earth texture", { panorama: true });
    await web.waitFrames(page, 5);
    const again = await web.screenshot(opened);
    assert.ok(rmse(again, first) <= SAME, `the earth did not come back (${rmse(again, first)}, ${again})`);

    await drop(page, path.join(dir, "stripes.bmp"));
    await choose(opened, "Earth texture", { panorama: true });
    await web.waitFrames(page, 5);
    const mirrored = await web.screenshot(opened);
    assert.ok(rmse(mirrored, first) > 0.03, "the dropped BMP did not replace the earth");

    await drop(page, path.join(SOURCE, "data/base.jpg"));
    await choose(opened, "Earth texture", { panorama: true });
    await web.waitFrames(page, 5);

    const input = await page.$("#picture-file");
    await input.uploadFile(path.join(dir, "rings.jpg"));
    await choose(opened, "Height map");
    await web.waitFrames(page, 5);
    const rings = await web.screenshot(opened);
    assert.ok(rmse(rings, first) > 0.02, "the chosen height map did not change the bump");

    await drop(page, path.join(dir, "notes.txt"));
    await choose(opened, "Earth texture", { rebuilt: false });
    const refused = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(refused, {
        caption: "Not a picture",
        text: "notes.txt is not a picture this demo can read:\nonly JPEG (.jpg, .jpeg), BMP (.bmp) and TGA (.tga) " +
              "files are read.\nThe old picture stays.",
        buttons: ["OK"],
    });
    await web.waitFrames(page, 5);
    assert.ok(rmse(await web.screenshot(opened), rings) <= SAME, "the refused file changed the picture");

    // Cancel leaves everything.
    await drop(page, path.join(dir, "stripes.jpg"));
    await choose(opened, "Cancel", { rebuilt: false, panorama: true });
    await web.waitFrames(page, 5);
    assert.ok(rmse(await web.screenshot(opened), rings) <= SAME, "Cancel changed the picture");
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("a dropped JPEG bomb is refused as too large and the demo goes on as it was", async () => {
    const opened = await web.open(browser);
    const { page } = opened;
    await web.waitRunning(page);
    await web.press(page, "c");
    await web.press(page, "r");
    const first = await web.screenshot(opened);
    await drop(page, path.join(dir, "bomb.jpg"));
    await choose(opened, "Earth texture", { rebuilt: false });
    const refused = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(refused, {
        caption: "Not a picture",
        text: "bomb.jpg is not a picture this demo can read:\nthe picture is larger than this demo decodes.\n" +
              "The old picture stays.",
        buttons: ["OK"],
    });
    await web.waitFrames(page, 5);
    assert.ok(rmse(await web.screenshot(opened), first) <= SAME, "the refused bomb changed the picture");
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});

test("a refused file is explained in Slovak with language=1", async () => {
    const opened = await web.open(browser, "?language=1");
    const { page } = opened;
    await web.waitRunning(page);
    await drop(page, path.join(dir, "notes.txt"));
    const question = await web.dialog(opened, { answer: "Textúra Zeme" });
    assert.deepEqual(question, {
        caption: "Vlastný obrázok",
        text: "Ktorý obrázok nahradiť súborom notes.txt?",
        buttons: ["Textúra Zeme", "Výšková mapa", "Zrušiť"],
    });
    const refused = await web.dialog(opened, { answer: "OK" });
    assert.deepEqual(refused, {
        caption: "Nie je obrázok",
        text: "notes.txt nie je obrázok, ktorý toto demo vie prečítať:\ndemo číta iba súbory JPEG (.jpg, .jpeg), " +
              "BMP (.bmp) a TGA (.tga).\nPôvodný obrázok zostáva.",
        buttons: ["OK"],
    });
    await web.waitFrames(page, 5);
    assert.equal(await page.evaluate(() => window.embmSeen.stopped), null);
    assert.deepEqual(opened.errors(), []);
    await page.close();
});
