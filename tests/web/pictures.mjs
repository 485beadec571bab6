// Pictures compared with ImageMagick, an independent reader of the BMP files.
import { execFileSync, spawnSync } from "node:child_process";

// Normalised root mean square difference of two pictures (0 same, 1 opposite).
export function rmse(a, b) {
    // compare writes the measure to stderr and exits 1 when the pictures
    // differ, 0 when they do not, 2 on trouble.
    const run = spawnSync("compare", ["-metric", "RMSE", a, b, "null:"], { encoding: "utf8" });
    const out = run.stderr;
    if (run.status === 2 || run.error) throw new Error(`compare failed on ${a} and ${b}: ${out}`);
    const m = String(out).match(/\(([0-9.e+-]+)\)/);
    if (!m) throw new Error(`compare gave no measure for ${a} and ${b}: ${out}`);
    return Number(m[1]);
}

// The same for a region WxH+X+Y of both (top-left origin).
export function rmseRegion(a, b, region) {
    const crop = (f) => `${f}[${region}]`;
    return rmse(crop(a), crop(b));
}

export function size(file) {
    const out = execFileSync("identify", ["-format", "%w %h %[channels] %m", file]).toString().trim().split(" ");
    return { width: Number(out[0]), height: Number(out[1]), format: out[3] };
}

export function mean(file) {
    return Number(execFileSync("convert", [file, "-format", "%[fx:mean]", "info:"]).toString());
}
