// The page as an app: its manifest names it and its icons (the .deb's), the
// first visit leaves every file of the page in the service worker's cache,
// a visit with the server gone runs the demo from there, and a rebuilt page
// (a worker of another version) replaces the cached one. Each test serves a
// copy of the page on a server of its own, to stop it and to change files.
import test from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import * as web from "./page.mjs";

const BUILD = process.env.EMBM_WEB_BUILD;
const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const PAGE_FILES = ["index.html", "embm_page.js", "embm_start.js", "embm.css", "embm.webmanifest", "embm-48.png", "embm-256.png",
                    "embm.js", "embm.wasm", "embm.data"];

let browser;
test.before(async () => { browser = await web.launch(); });
test.after(async () => { await browser.close(); });

// A copy of the built page served by scripts/web-serve.py until stop().
async function servedCopy(t) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "embm-web-offline-"));
    for (const name of [...PAGE_FILES, "embm_worker.js"]) fs.copyFileSync(path.join(BUILD, name), path.join(dir, name));
    const portFile = path.join(dir, "port");
    const server = spawn("python3", [path.join(SOURCE, "scripts/web-serve.py"), dir, "--port-file", portFile],
                         { stdio: "ignore" });
    const exited = new Promise((resolve) => server.once("exit", resolve));
    const end = Date.now() + 10000;
    while (!(fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8"))) {
        if (Date.now() > end) throw new Error("the page's server did not start in 10 s");
        await new Promise((r) => setTimeout(r, 50));
    }
    const served = {
        dir,
        address: `http://127.0.0.1:${fs.readFileSync(portFile, "utf8")}/`,
        async stop() {
            server.kill();
            await exited;
        },
    };
    t.after(async () => {
        if (server.exitCode === null && server.signalCode === null) await served.stop();
        fs.rmSync(dir, { recursive: true, force: true });
    });
    return served;
}

// The page opened at `address` in a context of its own (or the browser's
// first, which Chromium lets install apps), running.
async function openAt(address, { first = false } = {}) {
    const downloadPath = web.scratchFolder("embm-web-downloads-");
    const context = first ? browser.defaultBrowserContext()
                          : await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath } });
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(address);
    await web.waitRunning(page);
    return { context, page, errors };
}

// The names of the page's caches and the files the first one holds.
const caches = (page) => page.evaluate(async () => {
    const names = await caches.keys();
    const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { names, files: files.sort() };
});

// Waits, bounded, until the worker controls the page and its cache holds
// one build.
async function kept(page, what) {
    await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
                                           (await caches.keys()).length === 1,
                               { timeout: 30000, polling: 100 })
        .catch((e) => { throw new Error(`${what}: no service worker with its cache in 30 s (${e.message})`); });
    return caches(page);
}

test("the manifest names the page and its icons, the .deb's globe icons", async (t) => {
    const served = await servedCopy(t);
    const { page, errors } = await openAt(served.address, { first: true });
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const response = await fetch(link.href);
        return { type: response.headers.get("content-type"), body: await response.json() };
    });
    assert.equal(manifest.type, "application/manifest+json");
    assert.equal(manifest.body.short_name, "EMBM");
    assert.equal(manifest.body.display, "fullscreen");
    for (const icon of manifest.body.icons) {
        const file = path.join(served.dir, icon.src);
        assert.ok(fs.readFileSync(file).equals(fs.readFileSync(path.join(SOURCE, "packaging/icons", icon.src))),
                  `${icon.src} is not the .deb's icon`);
        const [w, h] = execFileSync("identify", ["-format", "%w %h", file]).toString().split(" ");
        assert.equal(icon.sizes, `${w}x${h}`, `${icon.src}: the manifest's size is not the picture's`);
    }
    if (!web.FIREFOX) {
        // Chromium's own verdict: the manifest parses and the page can be installed.
        const session = await page.createCDPSession();
        const parsed = await session.send("Page.getAppManifest");
        assert.deepEqual(parsed.errors, []);
        await kept(page, "first visit");
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test("after the first visit the page runs with its server stopped", async (t) => {
    const served = await servedCopy(t);
    const { context, page, errors } = await openAt(served.address);
    const first = await kept(page, "first visit");
    assert.match(first.names[0], /^embm-[0-9a-f]{16}$/);
    assert.deepEqual(first.files, ["/", ...PAGE_FILES.map((f) => "/" + f)].sort());
    await served.stop();
    // The server is gone: nothing answers at its address.
    await assert.rejects(fetch(served.address), "the server still answers");
    // Again, and with settings in the address (the manifest's start).
    for (const query of ["", "?fill=1&language=1"]) {
        await page.goto(served.address + query);
        await web.waitRunning(page);
        await web.waitFrames(page, 10);
        assert.equal(await page.evaluate(() => window.embmSeen.dialogs.length), 0, `offline ${query}: a dialog`);
    }
    assert.equal(await page.evaluate(() => document.body.classList.contains("fill")), true);
    assert.deepEqual(errors, []);
    await context.close();
});

test("a rebuilt page replaces the cached one", async (t) => {
    const served = await servedCopy(t);
    const { context, page, errors } = await openAt(served.address);
    const first = await kept(page, "first visit");

    // The build changes a file of the page, and with it the worker's version.
    const html = path.join(served.dir, "index.html");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>", "<title>Rebuilt: "));
    const worker = path.join(served.dir, "embm_worker.js");
    const before = fs.readFileSync(worker, "utf8");
    const after = before.replace(/const VERSION = "[0-9a-f]+";/, 'const VERSION = "0123456789abcdef";');
    assert.notEqual(after, before, "the worker names no version");
    fs.writeFileSync(worker, after);

    // The next visit still runs the kept page, and the browser installs the
    // new worker, whose cache replaces the first.
    await page.goto(served.address);
    await web.waitRunning(page);
    await page.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === "embm-0123456789abcdef";
    }, { timeout: 30000, polling: 100 }).catch((e) => {
        throw new Error(`the rebuilt page's cache did not replace ${first.names} in 30 s (${e.message})`);
    });
    // With the server gone, the page is the rebuilt one.
    await served.stop();
    await page.goto(served.address);
    await web.waitRunning(page);
    await web.waitFrames(page, 5);
    const servedPage = await page.evaluate(() => fetch("index.html").then((r) => r.text()));
    assert.match(servedPage, /<title>Rebuilt: /, "the page kept is not the rebuilt one");
    assert.deepEqual(errors, []);
    await context.close();
});
